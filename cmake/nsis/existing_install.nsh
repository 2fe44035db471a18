; The installs already there, for all users (HKLM) and for the current user (HKCU), each found by
; its entry's InstallLocation: the setup upgrades one in place, keeps the two scopes apart, and
; takes away what an earlier release left that this one does not have; each uninstaller finds its
; own scope by its own folder. Included by NSIS.template.in after MultiUser.nsh and the languages.
;
; Which install a setup works on, silently (/S) or by the pages:
; - /CurrentUser or /AllUsers names the scope; without either, the scope of the one install there
;   is, or with none an administrator's all users and anyone else's the current user.
; - Silently, with no scope named, the setup refuses (status 2, nothing changed) where there is an
;   install in each scope (which one is meant is not said) and where a user who is no
;   administrator finds an install for all users alone (it cannot be upgraded by that user, and a
;   second install for the current user would come unasked). /AllUsers from such a user is
;   refused too. A scope named installs or upgrades in it, whatever the other scope holds.
; - By the pages, choosing a scope that has no install where the other has one says so and offers
;   to upgrade that one (to a user who is no administrator, an install for all users is named, and
;   the choice is to install for the current user as well or to stop).
; - The folder: /D= where it is given, else the scope's install's folder, else the scope's default;
;   the folder page proposes the same. A scope's install is upgraded where it is: another folder is
;   refused (uninstall it to move it), and so is the other scope's install's folder.

; 1.4.0's own key, CPack's, under its publisher's.
!define EARLIER_PUBLISHER_KEY "Software\animacoes developers"
!define EARLIER_KEY "${EARLIER_PUBLISHER_KEY}\animacoes"

Var GivenFolder
Var NamedScope
Var AllUsersFolder
Var CurrentUserFolder

LangString SCOPE_ALL_USERS ${LANG_ENGLISH} "for all users"
LangString SCOPE_ALL_USERS ${LANG_PORTUGUESEBR} "para todos os usuários"
LangString SCOPE_ALL_USERS ${LANG_PORTUGUESE} "para todos os utilizadores"
LangString SCOPE_CURRENT_USER ${LANG_ENGLISH} "for the current user alone"
LangString SCOPE_CURRENT_USER ${LANG_PORTUGUESEBR} "só para o usuário atual"
LangString SCOPE_CURRENT_USER ${LANG_PORTUGUESE} "só para o utilizador atual"
; $R0 the other install's folder, $R1 its scope, $R2 the scope chosen.
LangString OFFER_UPGRADE ${LANG_ENGLISH} "$(^Name) is already installed $R1, in:$\n$R0$\n$\nUpgrade that install? (No: install it $R2 as well.)"
LangString OFFER_UPGRADE ${LANG_PORTUGUESEBR} "$(^Name) já está instalado $R1, em:$\n$R0$\n$\nAtualizar essa instalação? (Não: instalar também $R2.)"
LangString OFFER_UPGRADE ${LANG_PORTUGUESE} "$(^Name) já está instalado $R1, em:$\n$R0$\n$\nAtualizar essa instalação? (Não: instalar também $R2.)"
LangString UPGRADE_NEEDS_ADMINISTRATOR ${LANG_ENGLISH} "$(^Name) is already installed for all users, in:$\n$R0$\n$\nUpgrading it takes an administrator: start the setup as one. Install it for the current user alone as well?"
LangString UPGRADE_NEEDS_ADMINISTRATOR ${LANG_PORTUGUESEBR} "$(^Name) já está instalado para todos os usuários, em:$\n$R0$\n$\nPara atualizá-lo, é preciso um administrador: inicie a instalação como administrador. Instalar também só para o usuário atual?"
LangString UPGRADE_NEEDS_ADMINISTRATOR ${LANG_PORTUGUESE} "$(^Name) já está instalado para todos os utilizadores, em:$\n$R0$\n$\nPara o atualizar, é preciso um administrador: inicie a instalação como administrador. Instalar também só para o utilizador atual?"
; $R0 the install's folder, $R1 its scope.
LangString FOLDER_KEPT ${LANG_ENGLISH} "$(^Name) is installed $R1 in:$\n$R0$\n$\nIt is upgraded there. To install it in another folder, uninstall it first."
LangString FOLDER_KEPT ${LANG_PORTUGUESEBR} "$(^Name) está instalado $R1 em:$\n$R0$\n$\nEle é atualizado nessa pasta. Para instalá-lo em outra pasta, desinstale-o antes."
LangString FOLDER_KEPT ${LANG_PORTUGUESE} "$(^Name) está instalado $R1 em:$\n$R0$\n$\nÉ atualizado nessa pasta. Para o instalar noutra pasta, desinstale-o primeiro."
LangString FOLDER_OF_THE_OTHER_SCOPE ${LANG_ENGLISH} "This folder holds the install of $(^Name) $R1:$\n$R0$\n$\nChoose another."
LangString FOLDER_OF_THE_OTHER_SCOPE ${LANG_PORTUGUESEBR} "Esta pasta tem a instalação de $(^Name) $R1:$\n$R0$\n$\nEscolha outra."
LangString FOLDER_OF_THE_OTHER_SCOPE ${LANG_PORTUGUESE} "Esta pasta tem a instalação de $(^Name) $R1:$\n$R0$\n$\nEscolha outra."
LangString ALL_USERS_NEEDS_ADMINISTRATOR ${LANG_ENGLISH} "Installing $(^Name) for all users takes an administrator."
LangString ALL_USERS_NEEDS_ADMINISTRATOR ${LANG_PORTUGUESEBR} "Instalar $(^Name) para todos os usuários requer um administrador."
LangString ALL_USERS_NEEDS_ADMINISTRATOR ${LANG_PORTUGUESE} "Instalar $(^Name) para todos os utilizadores requer um administrador."
LangString UNINSTALL_NEEDS_ADMINISTRATOR ${LANG_ENGLISH} "$(^Name) is installed here for all users: removing it takes an administrator."
LangString UNINSTALL_NEEDS_ADMINISTRATOR ${LANG_PORTUGUESEBR} "$(^Name) está instalado aqui para todos os usuários: removê-lo requer um administrador."
LangString UNINSTALL_NEEDS_ADMINISTRATOR ${LANG_PORTUGUESE} "$(^Name) está instalado aqui para todos os utilizadores: removê-lo requer um administrador."

; A scope's install's folder: its entry's InstallLocation, or where 1.4.0, which wrote none, kept
; its folder; empty without an install.
!macro EXISTING_FOLDER ROOT INTO
  ReadRegStr ${INTO} ${ROOT} "${UNINSTALL_KEY}" "InstallLocation"
  ${If} ${INTO} == ""
    ReadRegStr ${INTO} ${ROOT} "${EARLIER_KEY}" ""
  ${EndIf}
!macroend

; Whether two paths (pushed in turn) name one folder, as Windows names it (FolderName: case, a
; last backslash and short names aside). Pushes 1 or 0; an empty path names none.
!macro DEFINE_SAME_FOLDER PREFIX
Function ${PREFIX}SameFolder
  Exch $1
  Exch
  Exch $0
  Push $1
  Call ${PREFIX}FolderName
  Pop $1
  Push $0
  Call ${PREFIX}FolderName
  Pop $0
  ${If} $0 != ""
  ${AndIf} $0 == $1
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
  Exch
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro DEFINE_SAME_FOLDER ""
!insertmacro DEFINE_SAME_FOLDER "un."

; 1 where MultiUser found the user an administrator (who may install for all users), else 0.
!macro ADMINISTRATOR INTO
  StrCpy ${INTO} 0
  ${If} $MultiUser.Privileges == "Admin"
  ${OrIf} $MultiUser.Privileges == "Power"
    StrCpy ${INTO} 1
  ${EndIf}
!macroend

; The folders of this scope's install and of the other scope's, with the other's scope in words.
Function ScopeFolders
  ${If} $MultiUser.InstallMode == "AllUsers"
    Push $CurrentUserFolder
    Push "$(SCOPE_CURRENT_USER)"
    Push $AllUsersFolder
  ${Else}
    Push $AllUsersFolder
    Push "$(SCOPE_ALL_USERS)"
    Push $CurrentUserFolder
  ${EndIf}
FunctionEnd

; MultiUser's choice of a scope sets the folder, after its default: /D=, or the scope's install's.
Function FolderOfScope
  ${If} $GivenFolder != ""
    StrCpy $INSTDIR $GivenFolder
  ${ElseIf} $MultiUser.InstallMode == "AllUsers"
  ${AndIf} $AllUsersFolder != ""
    StrCpy $INSTDIR $AllUsersFolder
  ${ElseIf} $MultiUser.InstallMode == "CurrentUser"
  ${AndIf} $CurrentUserFolder != ""
    StrCpy $INSTDIR $CurrentUserFolder
  ${EndIf}
FunctionEnd

; Why $INSTDIR is refused for the scope chosen, as the pages tell it, or "": pushed.
Function FolderRefusal
  Push $R0
  Push $R1
  Push $R2
  Call ScopeFolders
  Pop $R0
  Pop $R1
  Pop $R2
  Push $INSTDIR
  Push $R0
  Call SameFolder
  Pop $0
  ${If} $R0 != ""
  ${AndIf} $0 == 0
    ${If} $MultiUser.InstallMode == "AllUsers"
      StrCpy $R1 "$(SCOPE_ALL_USERS)"
    ${Else}
      StrCpy $R1 "$(SCOPE_CURRENT_USER)"
    ${EndIf}
    StrCpy $0 "$(FOLDER_KEPT)"
  ${Else}
    StrCpy $R0 $R2
    Push $INSTDIR
    Push $R0
    Call SameFolder
    Pop $0
    ${If} $0 == 1
      StrCpy $0 "$(FOLDER_OF_THE_OTHER_SCOPE)"
    ${Else}
      StrCpy $0 ""
    ${EndIf}
  ${EndIf}
  Pop $R2
  Pop $R1
  Pop $R0
  Push $0
FunctionEnd

; .onInit, before MULTIUSER_INIT: /D= (which NSIS has put in $INSTDIR), the scope named, the
; installs there are; /AllUsers refused to a user who is no administrator.
Function ExistingInstallsBefore
  StrCpy $GivenFolder $INSTDIR
  ${GetParameters} $0
  ${StrStr} $1 $0 "/CurrentUser"
  ${IfThen} $1 != "" ${|} StrCpy $NamedScope "CurrentUser" ${|}
  ${StrStr} $1 $0 "/AllUsers"
  ${If} $1 != ""
    StrCpy $NamedScope "AllUsers"
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
    ${AndIf} $1 != "Power"
      MessageBox MB_OK|MB_ICONSTOP "$(ALL_USERS_NEEDS_ADMINISTRATOR)" /SD IDOK
      Abort
    ${EndIf}
  ${EndIf}
  !insertmacro EXISTING_FOLDER HKLM $AllUsersFolder
  !insertmacro EXISTING_FOLDER HKCU $CurrentUserFolder
FunctionEnd

; .onInit, after MULTIUSER_INIT: the scope of the install there is, when none is named; silently,
; the refusals of the rules above.
Function ExistingInstallsAfter
  ${If} $NamedScope == ""
    ${If} $AllUsersFolder != ""
    ${AndIf} $CurrentUserFolder != ""
      ${IfThen} ${Silent} ${|} Abort ${|}
    ${ElseIf} $AllUsersFolder != ""
      !insertmacro ADMINISTRATOR $0
      ${If} $0 == 1
        Call MultiUser.InstallMode.AllUsers
      ${ElseIf} ${Silent}
        Abort
      ${EndIf}
    ${ElseIf} $CurrentUserFolder != ""
      Call MultiUser.InstallMode.CurrentUser
    ${EndIf}
  ${EndIf}
  ${If} ${Silent}
    Call FolderRefusal
    Pop $0
    ${IfThen} $0 != "" ${|} Abort ${|}
  ${EndIf}
FunctionEnd

; The folder page's start: where the scope chosen has no install and the other has one, it says
; so and offers to upgrade that one.
Function DirectoryPagePre
  Push $R0
  Push $R1
  Push $R2
  Call ScopeFolders
  Pop $R2
  Pop $R1
  Pop $R0
  ${If} $R2 == ""
  ${AndIf} $R0 != ""
    ${If} $MultiUser.InstallMode == "AllUsers"
      StrCpy $R2 "$(SCOPE_ALL_USERS)"
    ${Else}
      StrCpy $R2 "$(SCOPE_CURRENT_USER)"
    ${EndIf}
    !insertmacro ADMINISTRATOR $0
    ${If} $0 == 1
      MessageBox MB_YESNO|MB_ICONQUESTION "$(OFFER_UPGRADE)" IDNO apart
      ${If} $MultiUser.InstallMode == "AllUsers"
        Call MultiUser.InstallMode.CurrentUser
      ${Else}
        Call MultiUser.InstallMode.AllUsers
      ${EndIf}
      StrCpy $INSTDIR $R0
    ${Else}
      MessageBox MB_YESNO|MB_ICONEXCLAMATION "$(UPGRADE_NEEDS_ADMINISTRATOR)" IDYES apart
      ; NSIS's status for a setup the user cancelled.
      SetErrorLevel 1
      Quit
    ${EndIf}
  ${EndIf}
  apart:
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd

; The folder page's end: a folder refused is said, and the page stays.
Function DirectoryPageLeave
  Call FolderRefusal
  Pop $0
  ${If} $0 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION $0
    Abort
  ${EndIf}
FunctionEnd

; In the install section, before the entry is written: what 1.4.0, whose layout was CPack's, had
; that this release has not: a Start menu folder of its own ("animacoes", or as its page named it)
; with animacoes.lnk and Uninstall.lnk, its key under the publisher's, and values of its entry
; (StartMenu, DoNotAddToPath...), which goes to be written whole. Every file it and the releases
; since put in the program's folder is one this release installs too.
Function RemoveEarlierLayout
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "StartMenu"
  ${If} $0 == ""
    ReadRegStr $0 SHCTX "${EARLIER_KEY}" "Start Menu Folder"
  ${EndIf}
  ${If} $0 != ""
    Delete "$SMPROGRAMS\$0\animacoes.lnk"
    Delete "$SMPROGRAMS\$0\Uninstall.lnk"
    ; The folder and those it was in, inside the Programs, as far as they are empty.
    GetFullPathName $1 "$SMPROGRAMS\$0"
    StrLen $3 "$SMPROGRAMS\"
    ${Do}
      StrCpy $2 $1 $3
      ${IfThen} $2 != "$SMPROGRAMS\" ${|} ${ExitDo} ${|}
      GetFullPathName $4 "$1\.."
      ClearErrors
      RMDir $1
      ${IfThen} ${Errors} ${|} ${ExitDo} ${|}
      StrCpy $1 $4
    ${Loop}
  ${EndIf}
  DeleteRegKey SHCTX "${EARLIER_KEY}"
  DeleteRegKey /ifempty SHCTX "${EARLIER_PUBLISHER_KEY}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
FunctionEnd

; un.onInit, before MULTIUSER_UNINIT: the scope whose entry names this uninstaller's folder, whose
; entry and shortcut it removes with its files; none where no entry names it (its files alone).
; Refused to a user who is no administrator where it is the install for all users, before
; MultiUser's own refusal of /AllUsers (in English, and a box even when silent).
Var OwnScope
Function un.OwnScope
  StrCpy $OwnScope ""
  !insertmacro EXISTING_FOLDER HKLM $0
  Push $INSTDIR
  Push $0
  Call un.SameFolder
  Pop $1
  ${If} $1 == 1
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
    ${AndIf} $1 != "Power"
      MessageBox MB_OK|MB_ICONSTOP "$(UNINSTALL_NEEDS_ADMINISTRATOR)" /SD IDOK
      Abort
    ${EndIf}
    StrCpy $OwnScope "AllUsers"
  ${Else}
    !insertmacro EXISTING_FOLDER HKCU $0
    Push $INSTDIR
    Push $0
    Call un.SameFolder
    Pop $1
    ${IfThen} $1 == 1 ${|} StrCpy $OwnScope "CurrentUser" ${|}
  ${EndIf}
FunctionEnd

; un.onInit, after MULTIUSER_UNINIT: the shell's context (SHCTX, the Start menu) of that scope,
; whatever MultiUser took from the registry or the command line.
Function un.OwnScopeContext
  ${If} $OwnScope == "AllUsers"
    Call un.MultiUser.InstallMode.AllUsers
  ${ElseIf} $OwnScope == "CurrentUser"
    Call un.MultiUser.InstallMode.CurrentUser
  ${EndIf}
FunctionEnd
