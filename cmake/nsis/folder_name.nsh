; A folder's or a file's name as Windows names it, for the setup and the uninstaller to compare two
; by: FolderName makes the path on the stack full and long (a short 8.3 name resolved), without a
; trailing backslash; a path that is not there keeps its text. StrCmp's == compares the results as
; Windows compares names, without regard to case.
!include LogicLib.nsh

!macro FOLDER_NAME_FUNCTION UN
Function ${UN}FolderName
  Exch $0
  Push $1
  Push $2
  GetFullPathName $1 $0
  ${If} $1 != ""
    System::Call 'kernel32::GetLongPathNameW(w r1, w .r2, i ${NSIS_MAX_STRLEN}) i .r0'
    ${If} $0 <> 0
      StrCpy $1 $2
    ${EndIf}
    StrCpy $0 $1
  ${EndIf}
  ${DoWhile} $0 != ""
    StrCpy $1 $0 1 -1
    ${IfThen} $1 != "\" ${|} ${ExitDo} ${|}
    StrCpy $0 $0 -1
  ${Loop}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro FOLDER_NAME_FUNCTION ""
!insertmacro FOLDER_NAME_FUNCTION "un."
