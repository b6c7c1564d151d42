#pragma once

// Ids of the application's resources and of the controls that the code addresses.

// Dialog templates.
inline constexpr int kIdAboutDialog = 100;
inline constexpr int kIdMainDialog = 102;
inline constexpr int kIdFindDialog = 103;

// Accelerator tables, numbered as the dialog whose keys they hold.
inline constexpr int kIdMainAccelerators = kIdMainDialog;
inline constexpr int kIdFindAccelerators = kIdFindDialog;

// The application's icon.
inline constexpr int kIdApplicationIcon = 128;

// The string table. Ids go in tens, a ten for each part of the program that shows the texts,
// and a new text takes the next free id of its part's ten (or a new ten):
//   21-24    the main dialog's messages that came with it (kept word for word)
//   25-39    the main dialog's other messages about entries and the phrase file
//   40s      the main dialog's closing question, the About box's link, undo and redo
//   50s      the Find window
//   60s      the edit boxes' encoding, the reading of the file's bytes and its buttons
//   70s      what a failed Save kept
//   190s     tarnel-demo's command line
//   270s     the questions of a Save over a file another program changed; 280s their buttons
inline constexpr int kIdsInputMissing = 21;
inline constexpr int kIdsCompExists = 22;
inline constexpr int kIdsInputError = 23;
inline constexpr int kIdsCompNotFound = 24;
inline constexpr int kIdsSaveFailed = 25;
inline constexpr int kIdsPhraseNotKeepable = 26;
inline constexpr int kIdsFileChanged = 27;
inline constexpr int kIdsFileReadIncomplete = 28;
inline constexpr int kIdsSaveOverIncompleteFile = 29;
inline constexpr int kIdsSaveDropsLine = 30;
inline constexpr int kIdsSaveDropsLines = 31;
inline constexpr int kIdsPhraseBeginsWithBlank = 32;
inline constexpr int kIdsSaveChanges = 40;
inline constexpr int kIdsLinkNotOpened = 41;
inline constexpr int kIdsUndoFailed = 42;
inline constexpr int kIdsFindNotFound = 50;
inline constexpr int kIdsCharacterNotInEncoding = 60;
inline constexpr int kIdsReadingAmbiguous = 61;
inline constexpr int kIdsChooseReading = 62;
inline constexpr int kIdsReadingFixed = 63;
inline constexpr int kIdsFileInUtf16 = 64;
inline constexpr int kIdsSaveOverUtf16File = 65;
inline constexpr int kIdsButtonUtf8 = 66;
inline constexpr int kIdsButtonGb18030 = 67;
inline constexpr int kIdsButtonBig5 = 68;
inline constexpr int kIdsOldContentsKept = 70;
// What tarnel-demo --help writes, on the terminal rather than in a box.
inline constexpr int kIdsCommandLineHelp = 190;
inline constexpr int kIdsMergeConflict = 271;
inline constexpr int kIdsMergeConflicts = 272;
inline constexpr int kIdsMergeFailed = 273;
// Captions of the buttons of the questions before a Save.
inline constexpr int kIdsButtonMerge = 280;
inline constexpr int kIdsButtonOverwrite = 281;
inline constexpr int kIdsButtonCancel = 282;
inline constexpr int kIdsButtonKeepMine = 283;
inline constexpr int kIdsButtonKeepTheFiles = 284;
// A failed Save's reason, and a file that stands there but could not be read.
inline constexpr int kIdsSaveFailedBecause = 310;
inline constexpr int kIdsFileUnreadable = 311;
inline constexpr int kIdsSaveOverUnreadableFile = 312;
// The reasons, put into those messages.
inline constexpr int kIdsReasonLinkNotFollowed = 320;
inline constexpr int kIdsReasonNotARegularFile = 321;
inline constexpr int kIdsReasonPermissionDenied = 322;
inline constexpr int kIdsReasonFileReadOnly = 323;
inline constexpr int kIdsReasonDirectoryNotWritable = 324;
inline constexpr int kIdsReasonReadOnlyFileSystem = 325;
inline constexpr int kIdsReasonDiskFull = 326;
inline constexpr int kIdsReasonFileTooLarge = 327;
inline constexpr int kIdsReasonInputOutputError = 328;
inline constexpr int kIdsReasonDirectoryNotMade = 329;
inline constexpr int kIdsReasonOther = 330;
// A Save that did not finish left a copy of the file's earlier contents.
inline constexpr int kIdsUnfinishedSaveFound = 350;
inline constexpr int kIdsUnfinishedSaveNotPutBack = 351;
inline constexpr int kIdsSaveOverUnfinishedSave = 352;
inline constexpr int kIdsButtonPutBack = 353;
inline constexpr int kIdsButtonNotNow = 354;
inline constexpr int kIdsReasonCopyInUse = 355;

// Controls of the About box.
inline constexpr int kIdAboutLink = 1003;

// Controls of the main dialog.
inline constexpr int kIdPhraseList = 1000;
inline constexpr int kIdAbout = 1002;
inline constexpr int kIdSave = 1018;
inline constexpr int kIdModify = 1048;
inline constexpr int kIdCompEdit = 1112;
inline constexpr int kIdPhraseEdit = 1114;
inline constexpr int kIdAdd = 1173;
inline constexpr int kIdDel = 1174;
inline constexpr int kIdRemoveAll = 1175;
// Shows the encoding the file is read in; a click offers the other readings.
inline constexpr int kIdEncoding = 1176;

// Commands the main dialog's keys send.
inline constexpr int kIdCommandUndo = 40;
inline constexpr int kIdCommandRedo = 41;
inline constexpr int kIdCommandSave = 42;
inline constexpr int kIdCommandDeleteSelected = 43;
inline constexpr int kIdCommandChooseReading = 44;

// Controls of the Find window.
inline constexpr int kIdFindText = 1200;
inline constexpr int kIdFindMatchCase = 1201;
inline constexpr int kIdFindNext = 1202;
inline constexpr int kIdFindPrevious = 1203;

// Commands of the keys that find.
inline constexpr int kIdCommandFind = 1240;
inline constexpr int kIdCommandFindNext = 1241;
inline constexpr int kIdCommandFindPrevious = 1242;
