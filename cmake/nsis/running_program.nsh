; The installer's and the uninstaller's guard against a program of the install that still runs:
; before anything changes, the program (animacoes.exe or its screensaver, animacoes.scr) running
; from $INSTDIR, or any file there that cannot be written, stops them. With the pages a Retry/Cancel
; box asks to close it; silently they end with status 2, having changed nothing. The template gives
; the box's texts (RUNNING_PROGRAM_OPEN, RUNNING_PROGRAM_FILE_IN_USE) in each of its languages.
!include LogicLib.nsh
!include folder_name.nsh

; The running program's or the file's path, for the box's text; the running installer's or
; uninstaller's own file.
Var RunningProgram.Path
Var RunningProgram.Self

; Two looks, because each sees what the other cannot. The process list names the program, whatever
; it holds open, and finds it under another user too where the rights allow; Wine 8 answers it as
; Windows does (QueryFullProcessImageNameW gives the path the program was started by). A file of the
; install opened for writing with no sharing fails while anything maps it as an image (the program,
; its DLLs) or holds it open (the font), as Windows and Wine 8 both refuse it; the copy that NSIS
; writes over would fail the same way, so this look sees everything that would leave a mixed
; install.
!macro RUNNING_PROGRAM_FUNCTIONS UN

; $RunningProgram.Path: the program running from $INSTDIR, or "". Windows' names are compared
; without regard to case (StrCmp's way).
Function ${UN}RunningProgram.FindProcess
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  StrCpy $RunningProgram.Path ""
  Push $INSTDIR
  Call ${UN}FolderName
  Pop $5
  ; TH32CS_SNAPPROCESS
  System::Call 'kernel32::CreateToolhelp32Snapshot(i 2, i 0) p .r0'
  ${If} $0 P<> -1
    ; PROCESSENTRY32W as 64-bit Windows lays it out: 568 bytes, the process's id at offset 8.
    System::Alloc 568
    Pop $1
    System::Call '*$1(i 568)'
    System::Call 'kernel32::Process32FirstW(p r0, p r1) i .r2'
    ${DoWhile} $2 <> 0
      System::Call '*$1(i, i, i .r3)'
      ; PROCESS_QUERY_LIMITED_INFORMATION, which a program of another user grants an administrator.
      System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i r3) p .r4'
      ${If} $4 P<> 0
        System::Call 'kernel32::QueryFullProcessImageNameW(p r4, i 0, w .r3, *i ${NSIS_MAX_STRLEN}) i .r2'
        System::Call 'kernel32::CloseHandle(p r4)'
        ${If} $2 <> 0
          ${If} $3 == "$5\animacoes.exe"
          ${OrIf} $3 == "$5\animacoes.scr"
            StrCpy $RunningProgram.Path $3
            ${Break}
          ${EndIf}
        ${EndIf}
      ${EndIf}
      System::Call 'kernel32::Process32NextW(p r0, p r1) i .r2'
    ${Loop}
    System::Free $1
    System::Call 'kernel32::CloseHandle(p r0)'
  ${EndIf}
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; The first file in the folder on the stack (as FolderName names it) that cannot be opened for
; writing alone, or "", in place of the folder: the folder itself holds the program, its DLLs and
; its font, what a program keeps in use, and a folder of the user's choice such as Program Files
; itself is not searched through. The running uninstaller's own file is left out: where it runs in
; place (_?=) it is removed once it has ended (RemoveFolderAfter).
Function ${UN}RunningProgram.FirstFileInUse
  Exch $0
  Push $1
  Push $2
  Push $3
  Push $4
  StrCpy $4 ""
  ClearErrors
  FindFirst $1 $2 "$0\*"
  ${DoUntil} ${Errors}
    ${IfNot} ${FileExists} "$0\$2\*"
    ${AndIf} "$0\$2" != $RunningProgram.Self
      ; GENERIC_WRITE, no sharing, OPEN_EXISTING
      System::Call 'kernel32::CreateFileW(w "$0\$2", i 0x40000000, i 0, p 0, i 3, i 0, p 0) p .r3'
      ${If} $3 P= -1
        StrCpy $4 "$0\$2"
        ${ExitDo}
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p r3)'
    ${EndIf}
    FindNext $1 $2
  ${Loop}
  FindClose $1
  StrCpy $0 $4
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Returns once nothing of the install runs or is in use; otherwise asks to close it, again while it
; does, and ends at Cancel (status 1) or at once when silent (status 2), with nothing changed.
Function ${UN}RunningProgram.Check
  Push $0
  Push $1
  Push $EXEPATH
  Call ${UN}FolderName
  Pop $RunningProgram.Self
  Push $INSTDIR
  Call ${UN}FolderName
  Pop $1
  ${Do}
    Call ${UN}RunningProgram.FindProcess
    StrCpy $0 "$(RUNNING_PROGRAM_OPEN)"
    ${If} $RunningProgram.Path == ""
    ${AndIf} ${FileExists} "$1\*"
      Push $1
      Call ${UN}RunningProgram.FirstFileInUse
      Pop $RunningProgram.Path
      StrCpy $0 "$(RUNNING_PROGRAM_FILE_IN_USE)"
    ${EndIf}
    ${IfThen} $RunningProgram.Path == "" ${|} ${ExitDo} ${|}
    ${If} ${Silent}
      SetErrorLevel 2
      Quit
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION $0 IDRETRY retry
    SetErrorLevel 1
    Quit
    retry:
  ${Loop}
  Pop $1
  Pop $0
FunctionEnd

!macroend

!insertmacro RUNNING_PROGRAM_FUNCTIONS ""
!insertmacro RUNNING_PROGRAM_FUNCTIONS "un."

; The uninstaller's first step. Run in place (_?=, the silent form that tells its caller how it
; went), the uninstaller cannot remove or move its own file, which NSIS keeps open to its end: once
; the check has passed, it starts a copy of itself from %TEMP% (itself without _?=) that removes the
; file and the folder after it has ended (/AfterUninstallOf=), and ends as soon as its work is done.
; NSIS's own way, such a copy doing all the work while the first run ends at once with status 0,
; cannot tell its caller that the uninstall was refused.
Function un.RunningProgram.Begin
  Call un.RunningProgram.AfterUninstall
  Call un.RunningProgram.Check
  Push $0
  Push $1
  Push $EXEDIR
  Call un.FolderName
  Pop $0
  Push $INSTDIR
  Call un.FolderName
  Pop $1
  ${If} $0 == $1
    System::Call 'kernel32::GetCurrentProcessId() i .r0'
    Exec '"$EXEPATH" /S /AfterUninstallOf=$0'
    SetAutoClose true
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; In the copy that an uninstall in place starts (/AfterUninstallOf=), its work, then the end;
; otherwise nothing. It changes nothing that the scope or the entry decides, so that it may come
; before anything else of the uninstaller's.
Function un.RunningProgram.AfterUninstall
  Push $0
  Push $1
  ${un.GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/AfterUninstallOf=" $1
  ${IfNot} ${Errors}
    Push $1
    Call un.RunningProgram.RemoveFolderAfter
    Quit
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Once the uninstaller whose process id is on the stack has ended (a minute at most), its file and
; the folder, if nothing else is left there: an installer that runs the uninstaller in place to
; upgrade has written its own files by then, and they stay.
Function un.RunningProgram.RemoveFolderAfter
  Exch $0
  Push $1
  Push $2
  Push $3
  ; SYNCHRONIZE
  System::Call 'kernel32::OpenProcess(i 0x100000, i 0, i r0) p .r1'
  ${If} $1 P<> 0
    System::Call 'kernel32::WaitForSingleObject(p r1, i 60000) i .r2'
    System::Call 'kernel32::CloseHandle(p r1)'
  ${EndIf}
  StrCpy $3 ""
  ClearErrors
  FindFirst $1 $2 "$INSTDIR\*"
  ${DoUntil} ${Errors}
    ${If} $2 != "."
    ${AndIf} $2 != ".."
    ${AndIf} $2 != "Uninstall.exe"
      StrCpy $3 $2
    ${EndIf}
    FindNext $1 $2
  ${Loop}
  FindClose $1
  ${If} $3 == ""
    ; Windows lets go of an ended program's file a moment after its process ends.
    ${For} $1 1 50
      ClearErrors
      Delete "$INSTDIR\Uninstall.exe"
      ${IfNot} ${FileExists} "$INSTDIR\Uninstall.exe"
        RMDir "$INSTDIR"
        ${Break}
      ${EndIf}
      Sleep 100
    ${Next}
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
