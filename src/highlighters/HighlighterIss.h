/*
 * Declares a highlighter for setup scripts: its token kinds, the line states that let comments and
 * strings cross lines, three case-sensitive word lists, and an attribute for each kind shown. The
 * lexer base reaches ScanToken through the friend declaration. ScanToken either resumes a
 * construct continued from the line before or dispatches on the current byte. The word lists are
 * read once into the keyword table of the source file, and fKeywords points at that table after
 * construction.
 */
#pragma once
#include "highlight/Lexer.h"

#include <string_view>

namespace tarvel {

// InstallShield setup scripts: a C-like surface (block and line comments,
// directives, escaped strings, C operators) over a large vocabulary of
// reserved words, library functions and predefined constants, all looked up
// in exact letter case. Line comments and double-quoted strings continue
// over a trailing backslash.
class TIssHighlighter : public TLexer<TIssHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        // Kinds are numbered from zero in declaration order.
        tkComment = 0,
        tkDefinition = 1,
        tkDirective = 2,
        tkFunction = 3,
        tkIdentifier = 4,
        tkKey = 5,
        // tkNull is left out of BindKinds in the constructor, unlike tkUnknown.
        tkNull = 6,
        tkNumber = 7,
        tkSpace = 8,
        tkString = 9,
        tkSymbol = 10,
        // Bytes that the dispatch has no scanner for get this kind; the constructor binds it to
        // the Identifier attribute.
        tkUnknown = 11,
        // It follows the last kind, so it equals 12, the number of kinds.
        kKindCount,
    };

    // Values of LineState().
    enum TRangeState : int {
        // ScanToken treats any value other than the three continuation states below as rsNormal
        // and resets it to rsNormal.
        rsNormal = 0,
        rsBlockComment = 1,
        rsLineComment = 3, // the line before ended its comment with a backslash
        rsString = 9,      // the line before ended its string with a backslash
    };
    // Lines start outside any comment or string.
    static constexpr TLineState kInitialState = rsNormal;
    // A run of blanks takes the line breaks within it too; a line break
    // that starts a token is one of its own.
    static constexpr TCharSet kBlanks = TCharSet::Range(1, 32);

    // Returned by LanguageName.
    static constexpr const char *kLanguageName = "InstallShield Script";
    // A description and a wildcard pattern separated by a bar. The constructor installs it as the
    // default filter, and FilterIsCustom compares against it.
    static constexpr const char *kBuiltInFilter = "InstallShield Scripts (*.rul)|*.rul";

    // The word lists, in exact case. Every word's hash (upper-case letters 1
    // to 26, lower case 2 to 27, anything else 0) stays below kHashSlots: a
    // word beyond it would never be found.
    static constexpr std::string_view kReservedWords =
        "BOOL,BYREF,BYVAL,CDECL,CHAR,EXPORT,EXTERNAL,GDI,HWND,INT,KERNEL,LIST,LONG,LPSTR,NUMBER,POINTER,SHORT,"
        "STDCALL,STRING,USER,abort,begin,binary,byref,byval,case,catch,char,default,downto,else,elseif,end,"
        "endcatch,endfor,endif,endprogram,endswitch,endwhile,exit,export,external,for,function,goto,if,int,long,"
        "method,number,object,pointer,program,property,prototype,repeat,return,set,short,step,string,switch,"
        "then,to,try,typedef,until,variant,void,while";
    // Library functions, entered as tkFunction. Lookup is exact case, so HIWORD matches only in
    // capitals; likewise the reserved words list BYREF and byref as two separate entries.
    static constexpr std::string_view kFunctions =
        "AddFolderIcon,AddProfString,AddressNumber,AddressString,AddressStruct,AppCommand,AskDestPath,"
        "AskOptions,AskPath,AskText,AskYesNo,BatchAdd,BatchDeleteEx,BatchFileLoad,BatchFileSave,BatchFind,"
        "BatchGetFileName,BatchMoveEx,BatchSetFileName,CallDLLFx,ChangeDirectory,CloseFile,CmdGetHwndDlg,"
        "CommitSharedFiles,ComponentAddItem,ComponentCompareSizeRequired,ComponentDialog,ComponentError,"
        "ComponentFileEnum,ComponentFileInfo,ComponentFilterLanguage,ComponentFilterOS,ComponentGetData,"
        "ComponentGetItemInfo,ComponentGetItemSize,ComponentInitialize,ComponentIsItemSelected,"
        "ComponentListItems,ComponentMoveData,ComponentSelectItem,ComponentSetData,ComponentSetTarget,"
        "ComponentSetupTypeEnum,ComponentSetupTypeGetData,ComponentSetupTypeSet,ComponentTotalSize,"
        "ComponentValidate,ConfigAdd,ConfigDelete,ConfigFileLoad,ConfigFileSave,ConfigFind,ConfigGetFileName,"
        "ConfigGetInt,ConfigMove,ConfigSetFileName,ConfigSetInt,CopyBytes,CopyFile,CreateDir,CreateFile,"
        "CreateProgramFolder,CreateRegistrySet,CtrlClear,CtrlDir,CtrlGetCurSel,CtrlGetMLEText,CtrlGetMultCurSel,"
        "CtrlGetState,CtrlGetSubCommand,CtrlGetText,CtrlPGroups,CtrlSelectText,CtrlSetCurSel,CtrlSetFont,"
        "CtrlSetList,CtrlSetMLEText,CtrlSetMultCurSel,CtrlSetState,CtrlSetText,DefineDialog,DeinstallStart,"
        "Delay,DeleteDir,DeleteFile,DeleteFolderIcon,DeleteProgramFolder,DialogSetInfo,Disable,Do,DoInstall,"
        "EnterDisk,Enable,EndCurrentDialog,EndDialog,ExistsDir,ExistsDisk,ExitProgMan,EzBatchAddPath,"
        "EzBatchAddString,EzBatchReplace,EzConfigAddDriver,EzConfigAddString,EzConfigGetValue,EzConfigSetValue,"
        "EzDefineDialog,FileCompare,FileDeleteLine,FileGrep,FileInsertLine,FileSetBeginDefine,FileSetEndDefine,"
        "FileSetPerformEz,FileSetReset,FileSetRoot,FindAllDirs,FindAllFiles,FindFile,FindWindow,"
        "GetCurrentDialogName,GetDir,GetDisk,GetDiskSpace,GetEnvVar,GetExtents,GetFileInfo,GetFolderNameList,"
        "GetGroupNameList,GetItemNameList,GetLine,GetProfInt,GetProfString,GetSystemInfo,GetValidDrivesList,"
        "GetVersion,GetWindowHandle,HIWORD,Handler,InstallationInfo,Is,IsEmpty,LOWORD,LaunchApp,"
        "LaunchAppAndWait,ListAddItem,ListAddString,ListCount,ListCreate,ListCurrentItem,ListCurrentString,"
        "ListDeleteItem,ListDeleteString,ListDestroy,ListFindItem,ListFindString,ListGetFirstItem,"
        "ListGetFirstString,ListGetNextItem,ListGetNextString,ListReadFromFile,ListSetCurrentItem,"
        "ListSetCurrentString,ListSetIndex,ListWriteToFile,LongPathFromShortPath,LongPathToQuote,"
        "LongPathToShortPath,MessageBeep,MessageBox,NumToStr,OpenFile,OpenFileMode,ParsePath,PathAdd,PathDelete,"
        "PathFind,PathGet,PathMove,PathSet,PlaceBitmap,PlaceWindow,QueryProgGroup,QueryProgItem,QueryShellMgr,"
        "ReadBytes,RebootDialog,RegDBConnectRegistry,RegDBCreateKeyEx,RegDBDeleteKey,RegDBDeleteValue,"
        "RegDBDisConnectRegistry,RegDBGetAppInfo,RegDBGetItem,RegDBGetKeyValueEx,RegDBKeyExist,RegDBQueryKey,"
        "RegDBSetAppInfo,RegDBSetDefaultRoot,RegDBSetItem,RegDBSetKeyValueEx,ReleaseDialog,ReloadProgGroup,"
        "RenameFile,ReplaceFolderIcon,ReplaceProfString,SdAskDestPath,SdAskOptions,SdAskOptionsList,SdBitmap,"
        "SdComponentDialog,SdComponentDialog2,SdComponentDialogAdv,SdComponentMult,SdConfirmNewDir,"
        "SdConfirmRegistration,SdDisplayTopics,SdFinish,SdFinishReboot,SdInit,SdLicense,SdMakeName,"
        "SdOptionsButtons,SdProductName,SdRegisterUser,SdRegisterUserEx,SdSelectFolder,SdSetupType,"
        "SdShowAnyDialog,SdShowDlgEdit1,SdShowDlgEdit2,SdShowDlgEdit3,SdShowFileMods,SdShowInfoList,SdShowMsg,"
        "SdStartCopy,SdWelcome,SeekBytes,SelectDir,SelectFolder,SendMessage,SetColor,SetDialogTitle,"
        "SetDisplayEffect,SetErrorMsg,SetErrorTitle,SetFileInfo,SetFont,SetStatusWindow,SetTitle,SetupType,"
        "ShowGroup,ShowProgramFolder,SilentReadData,SilentWriteData,SizeWindow,Sprintf,SprintfBox,StatusUpdate,"
        "StrCompare,StrFind,StrGetTokens,StrLength,StrRemoveLastSlash,StrSub,StrToLower,StrToNum,StrToUpper,"
        "StrZero,UnUseDLL,UseDLL,VarRestore,VarSave,VerCompare,VerFindFileVersion,VerGetFileVersion,"
        "VerSearchAndUpdateFile,VerUpdateFile,WaitOnDialog,Welcome,WriteBytes,WriteLine,WriteProfString,"
        "XCopyFile";
    // Predefined names, entered as tkDefinition. Entries such as __FILE__ begin with an
    // underscore, which the dispatch sends to WordProc just like a letter.
    static constexpr std::string_view kDefinitions =
        "AFTER,APPEND,APPLICATION_EXE,BACK,BASEMEMORY,BEFORE,BIOS,BITMAPICON,BK_BLUE,BK_GREEN,BK_MAGENTA,"
        "BK_MAGENTA1,BK_ORANGE,BK_PINK,BK_RED,BK_SMOOTH,BK_SOLIDBLACK,BK_SOLIDBLUE,BK_SOLIDGREEN,"
        "BK_SOLIDMAGENTA,BK_SOLIDORANGE,BK_SOLIDPINK,BK_SOLIDRED,BK_SOLIDWHITE,BK_SOLIDYELLOW,BK_YELLOW,BLACK,"
        "BLUE,BOOTUPDRIVE,BUTTON_CHECKED,BUTTON_ENTER,BUTTON_UNCHECKED,BUTTON_UNKNOWN,BYTES,CANCEL,CDROM,"
        "CDROM_DRIVE,CHECKBOX,CHECKBOX95,CHECKLINE,CHECKMARK,CMD_CLOSE,CMD_MAXIMIZE,CMD_MINIMIZE,CMD_PUSHDOWN,"
        "CMD_RESTORE,CMD_SHOWNORMAL,COLORS,COMMAND,COMMANDEX,COMMON,COMP_DONE,COMP_ERR_CREATEDIR,"
        "COMP_ERR_DESTCONFLICT,COMP_ERR_FILENOTINLIB,COMP_ERR_MEMORY,COMP_ERR_NODISKSPACE,COMP_ERR_OPENINPUT,"
        "COMP_ERR_OPENOUTPUT,COMP_ERR_TARGETREADONLY,COMP_ERR_WRITE,COMP_NORMAL,COMP_UPDATE_DATE,"
        "COMP_UPDATE_DATE_NEWER,COMP_UPDATE_SAME,COMP_UPDATE_VERSION,COMPACT,COMPARE_DATE,COMPARE_SIZE,"
        "COMPARE_VERSION,COMPONENT_FIELD_CDROM_FOLDER,COMPONENT_FIELD_DESCRIPTION,COMPONENT_FIELD_DESTINATION,"
        "COMPONENT_FIELD_DISPLAYNAME,COMPONENT_FIELD_FILENEED,COMPONENT_FIELD_FTPLOCATION,"
        "COMPONENT_FIELD_HTTPLOCATION,COMPONENT_FIELD_MISC,COMPONENT_FIELD_OVERWRITE,COMPONENT_FIELD_PASSWORD,"
        "COMPONENT_FIELD_SELECTED,COMPONENT_FIELD_SIZE,COMPONENT_FIELD_STATUS,COMPONENT_FIELD_VISIBLE,"
        "COMPONENT_INFO_ATTRIBUTE,COMPONENT_INFO_COMPSIZE,COMPONENT_INFO_DATE,COMPONENT_INFO_LANGUAGE,"
        "COMPONENT_INFO_ORIGSIZE,COMPONENT_INFO_OS,COMPONENT_INFO_TIME,COMPONENT_INFO_VERSIONLS,"
        "COMPONENT_INFO_VERSIONMS,COMPONENT_INFO_VERSIONSTR,COMPONENT_VALUE_CRITICAL,COMPONENT_VALUE_NEWERDATE,"
        "COMPONENT_VALUE_NEWERVERSION,COMPONENT_VALUE_STANDARD,CONFIG,CONTINUE,COPY_ERR_CREATEDIR,"
        "COPY_ERR_MEMORY,COPY_ERR_NODISKSPACE,COPY_ERR_OPENINPUT,COPY_ERR_OPENOUTPUT,COPY_ERR_TARGETREADONLY,"
        "CPU,CUSTOM,DATA_COMPONENT,DATA_LIST,DATA_NUMBER,DATA_STRING,DATE,DEFAULT,DEFWINDOWMODE,DELETE_EOF,"
        "DIALOG,DIALOGCACHE,DIALOGTHINFONT,DIR_WRITEABLE,DISK,DISK_DRIVE,DISK_INFO_QUERY_ALL,DISK_TOTALSPACE,"
        "DISKID,DLG_ASK_OPTIONS,DLG_ASK_PATH,DLG_ASK_TEXT,DLG_ASK_YESNO,DLG_CANCEL,DLG_CDIR,DLG_CDIR_MSG,"
        "DLG_CENTERED,DLG_CLOSE,DLG_DIR_DIRECTORY,DLG_DIR_FILE,DLG_ENTER_DISK,DLG_ERR,DLG_ERR_ALREADY_EXISTS,"
        "DLG_ERR_ENDDLG,DLG_INFO_ALTIMAGE,DLG_INIT,DLG_MSG_INFORMATION,DLG_MSG_SEVERE,DLG_MSG_STANDARD,"
        "DLG_MSG_WARNING,DLG_OK,DLG_STATUS,DRIVE,DRIVE_CDROM,DRIVE_FIXED,DRIVE_RAMDISK,DRIVE_REMOTE,"
        "DRIVE_REMOVABLE,DRIVE_UNKNOWN,EFF_FADE,EFF_HORZREVEAL,EFF_NONE,EFF_REVEAL,ENABLE,ERR_ABORT,"
        "ERR_BOX_BADPATH,ERR_BOX_DISKID,ERR_CANCEL,ERR_CREATEDIR,ERR_DIRNOTEMPTY,ERR_FILENOTFOUND,ERR_IGNORE,"
        "ERR_NO,ERR_NODISKSPACE,ERR_RETRY,ERR_YES,EXCLUDE_SUBDIR,EXCLUSIVE,EXISTS,EXIT,EXTENSION_ONLY,"
        "FAILIFEXISTS,FALSE,FILE_ATTR_ARCHIVED,FILE_ATTR_DIRECTORY,FILE_ATTR_HIDDEN,FILE_ATTR_NORMAL,"
        "FILE_ATTR_READONLY,FILE_ATTR_SYSTEM,FILE_ATTRIBUTE,FILE_BIN_CUR,FILE_BIN_END,FILE_BIN_START,FILE_DATE,"
        "FILE_EXISTS,FILE_LOCKED,FILE_MODE_APPEND,FILE_MODE_BINARY,FILE_MODE_BINARYREADONLY,FILE_MODE_NORMAL,"
        "FILE_NOT_FOUND,FILE_RD_ONLY,FILE_SIZE,FILE_TIME,FILENAME,FILENAME_ONLY,FIXED_DRIVE,FS_CREATEDIR,"
        "FS_DONE,FS_GENERROR,FS_OUTOFSPACE,FS_TARGETREADONLY,FS_TONEXTDISK,FULL,FULLSCREEN,FULLSCREENSIZE,"
        "FULLWINDOWMODE,GREEN,HKEY_CLASSES_ROOT,HKEY_CURRENT_CONFIG,HKEY_CURRENT_USER,HKEY_DYN_DATA,"
        "HKEY_LOCAL_MACHINE,HKEY_PERFORMANCE_DATA,HKEY_USERS,HOURGLASS,HWND_DESKTOP,HWND_INSTALL,IDCANCEL,"
        "IDIGNORE,IDNO,IDOK,IDRETRY,IDYES,IDABORT,INCLUDE_SUBDIR,INFO,INFO_DESCRIPTION,INFO_IMAGE,INFO_MISC,"
        "INFO_SIZE,INFO_SUBCOMPONENT,INFO_VISIBLE,INFORMATION,INVALID_LIST,IS_186,IS_286,IS_386,IS_486,IS_86,"
        "IS_CDROM,IS_CGA,IS_DOS,IS_EGA,IS_FIXED,IS_FOLDER,IS_ITEM,IS_NO_DRIVE,IS_PENTIUM,IS_RAMDRIVE,IS_REMOTE,"
        "IS_REMOVABLE,IS_SVGA,IS_UNKNOWN,IS_VALID_PATH,IS_VGA,IS_WINDOWS,IS_WINDOWS95,IS_WINDOWSNT,ISLANG_ALL,"
        "ISLANG_ARABIC,ISLANG_BASQUE,ISLANG_BULGARIAN,ISLANG_CATALAN,ISLANG_CHINESE,ISLANG_CROATIAN,"
        "ISLANG_CZECH,ISLANG_DANISH,ISLANG_DUTCH,ISLANG_ENGLISH,ISLANG_ENGLISH_UNITEDKINGDOM,"
        "ISLANG_ENGLISH_UNITEDSTATES,ISLANG_FINNISH,ISLANG_FRENCH,ISLANG_FRENCH_CANADIAN,ISLANG_FRENCH_STANDARD,"
        "ISLANG_GERMAN,ISLANG_GERMAN_STANDARD,ISLANG_GREEK,ISLANG_HEBREW,ISLANG_HUNGARIAN,ISLANG_ICELANDIC,"
        "ISLANG_INDONESIAN,ISLANG_ITALIAN,ISLANG_JAPANESE,ISLANG_KOREAN,ISLANG_NORWEGIAN,ISLANG_POLISH,"
        "ISLANG_PORTUGUESE,ISLANG_PORTUGUESE_BRAZILIAN,ISLANG_ROMANIAN,ISLANG_RUSSIAN,ISLANG_SERBIAN,"
        "ISLANG_SLOVAK,ISLANG_SLOVENIAN,ISLANG_SPANISH,ISLANG_SWEDISH,ISLANG_THAI,ISLANG_TURKISH,"
        "ISLANG_UKRAINIAN,ISOSL_ALL,ISOSL_NT40,ISOSL_WIN2000,ISOSL_WIN95,ISOSL_WIN98,ISOSL_WINME,ISOSL_WINXP,"
        "ISTYPE,KBYTES,LANGUAGE,LAST,LIBRARY,LIST_NULL,LISTBOX_ENTER,LISTBOX_SELECT,LISTFIRST,LISTLAST,LISTNEXT,"
        "LISTPREV,LOGGING,LOWER_LEFT,LOWER_RIGHT,MAGENTA,MAX_STRING,MB_ICONEXCLAMATION,MB_ICONINFORMATION,"
        "MB_ICONQUESTION,MB_ICONSTOP,MB_OK,MB_OKCANCEL,MB_RETRYCANCEL,MB_YESNO,MB_YESNOCANCEL,MBYTES,MEDIA,"
        "METAFILE,MODE,MOUSE,MS_DOS,NETWORK,NEXT,NO,NO_SUBDIR,NO_WRITE_ACCESS,NONCONTIGUOUS,NONEXCLUSIVE,NORMAL,"
        "NORMALMODE,NOTEXISTS,NOWAIT,NULL,OFF,OK,ON,ONLYDIR,OS,OSMAJOR,OSMINOR,OUT_OF_DISK_SPACE,PARALLEL,"
        "PARTIAL,PATH,PATH_EXISTS,PAUSE,PERSONAL,PROFSTRING,PROGMAN,PROGRAMFILES,RAM_DRIVE,REAL,RECORDMODE,RED,"
        "REGDB_APPPATH,REGDB_APPPATH_DEFAULT,REGDB_BINARY,REGDB_ERR_CONNECTIONEXISTS,"
        "REGDB_ERR_CORRUPTEDREGISTRY,REGDB_ERR_INITIALIZATION,REGDB_ERR_INVALIDHANDLE,REGDB_ERR_INVALIDNAME,"
        "REGDB_KEYS,REGDB_NAMES,REGDB_NUMBER,REGDB_STRING,REGDB_STRING_EXPAND,REGDB_STRING_MULTI,"
        "REGDB_UNINSTALL_NAME,REMOTE_DRIVE,REPLACE,REPLACE_ITEM,RESET,RESTART,ROOT,ROTATE,RUN_MAXIMIZED,"
        "RUN_MINIMIZED,SELECTFOLDER,SELFREGISTER,SERIAL,SET,SETUPTYPE,SEVERE,SHARE,SHAREDFILE,SILENTMODE,"
        "STANDARD,STATUS,STATUSBAR,STATUSDLG,STATUSEX,STRINGLIST,STYLE_BOLD,STYLE_ITALIC,STYLE_NORMAL,"
        "STYLE_SHADOW,STYLE_UNDERLINE,SW_HIDE,SW_MAXIMIZE,SW_MINIMIZE,SW_NORMAL,SW_RESTORE,SW_SHOW,"
        "SW_SHOWMAXIMIZED,SW_SHOWMINIMIZED,SW_SHOWMINNOACTIVE,SW_SHOWNA,SW_SHOWNOACTIVATE,SW_SHOWNORMAL,"
        "SYS_BOOTMACHINE,SYS_BOOTWIN,SYS_RESTART,SYS_SHUTDOWN,SYS_TODOS,SYS_WIN32,SYS_WINDOWS,SYS_WINNT,THIN,"
        "TIME,TRUE,TYPICAL,UPPER_LEFT,UPPER_RIGHT,VALID_PATH,VER_DLL_NOT_FOUND,VER_UPDATE_ALWAYS,"
        "VER_UPDATE_COND,VERSION,VIDEO,VOLUMELABEL,WAIT,WARNING,WELCOME,WHITE,WINDOWS_SHARED,WINMAJOR,WINMINOR,"
        "WINNT,WINOS,WINVER,YELLOW,YES,__FILE__,__LINE__,ASKPATH,ASKTEXT,ASKDESTPATH,ASKOPTIONS,BATCH_INSTALL,"
        "COMMONFILES,FOLDER_DESKTOP,FOLDER_PROGRAMS,FOLDER_STARTMENU,FOLDER_STARTUP,INSTALLDIR,ISRES,ISUSER,"
        "ISVERSION,MEDIABASE,SRCDIR,SRCDISK,SUPPORTDIR,TARGETDIR,TARGETDISK,UNINST,WINDIR,WINDISK,WINSYSDIR,"
        "WINSYSDISK";
    static constexpr int kHashSlots = 367;

    // Registers the attributes, binds token kinds and defaults to them, and installs the shared
    // dispatch and keyword tables. fRange starts at kInitialState.
    TIssHighlighter();

    TCharSet IdentifierCharacters() const override;
    // Demo text that exercises both comment forms, a continued line comment, a continued string, a
    // directive, hex and decimal numbers, and all three word lists.
    std::string SampleSource() const override;
    // True once the default filter no longer equals kBuiltInFilter.
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }

    // Each pointer is set by AddAttribute in the constructor and named again in BindKinds.
    // KeyAttri is the attribute called Reserved Word.
    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *DefinitionAttri;
    THighlighterAttributes *DirectiveAttri;
    THighlighterAttributes *FunctionAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;

private:
    // Lets the lexer base call ScanToken and the private scanners.
    friend class TLexer<TIssHighlighter>;
    // Maps each leading byte to its scanner. The constructor builds it once into a static that
    // every instance shares.
    static TDispatch BuildDispatch();

    // Called for each token. fRange holds whatever the previous token left, which at the start of
    // a line is the state the line before ended in.
    void ScanToken()
    {
        switch (fRange) {
        // An open block comment resumes until its close, whatever byte the line starts with.
        case rsBlockComment: BlockCommentProc(); return;
        // A line comment continued by a backslash claims this line too; an empty line keeps it
        // open.
        case rsLineComment: LineCommentProc(); return;
        // A string continued by a backslash resumes without needing an opening quote.
        case rsString: ContinuedStringProc(); return;
        // Any other state, rsNormal included, is reset before the current byte picks a scanner.
        default: fRange = rsNormal; Dispatch();
        }
    }

    // QuoteProc through OperatorProc are reached through the dispatch by the first byte of a
    // token.
    void QuoteProc();
    void ApostropheProc();
    void DirectiveProc();
    void SlashProc();
    void NumberProc();
    void PointProc();
    void WordProc();
    void OperatorProc();
    // These three are reached only from ScanToken, when a construct continues from the line
    // before.
    void BlockCommentProc();
    void LineCommentProc();
    void ContinuedStringProc();

    // Shared by SlashProc, which starts after the two slashes, and LineCommentProc, which starts
    // at the current position.
    void LineCommentBody(std::size_t pos);

    // Set in the constructor to the static table built by Keywords() in the source file, so every
    // instance looks words up in one table.
    const TKeywordTable *fKeywords = nullptr;
};

} // namespace tarvel
