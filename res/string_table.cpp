/*
 * Pairs every kIds id of resource_ids.h with its text and publishes the pairs as kStringTable,
 * which TarnelResources puts into the bundle. The rows are grouped by subject, not sorted by id:
 * 70 and 310 stand right after 25, so a search cannot count on their order. %1 and %2 mark places
 * for values. The reason texts have no capital or full stop because they are such values:
 * kIdsSaveFailedBecause with "permission denied" begins "The phrase file could not be saved:
 * permission denied." kIdsFileChanged names the Merge and Overwrite buttons, so their captions and
 * this text must change together.
 */
#include "platform/resources.h"
#include "res/resource_ids.h"
#include "res/resource_tables.h"

namespace {

// Texts 21 to 24 came with the main dialog and are kept word for word, faults included; 23 has
// a full-width colon after "Error". The others are ours, in plain English, and may be
// reworded. resource_ids.h tells how the ids are grouped.
constexpr platform::StringResource kStrings[] = {
    {kIdsInputMissing, "Input composition and corespondence phrase firstly!"},
    {kIdsCompExists,
     "The input comp is existed in list, Do you sure you want to modify its phrase?"},
    {kIdsInputError,
     "Input Error\uFF1A\nComp can be only letters and \".\" and \"-\";\nComp do not begin with "
     "digit;\nLength of comp should less 20;\nLength of phrase should less 1000"},
    {kIdsCompNotFound, "Can't find you specified comp!"},
    {kIdsSaveFailed,
     "The phrase file could not be saved!\nYour changes are not on disk yet; keep the program "
     "open and try Save again."},
    {kIdsOldContentsKept,
     "The phrase file could not be saved, and its old contents could not be put back into "
     "it.\nA copy of the old contents is kept in:\n%1\nYour changes are not on disk yet; keep "
     "the program open and try Save again."},
    {kIdsSaveFailedBecause,
     "The phrase file could not be saved: %1.\nYour changes are not on disk yet; keep the "
     "program open and try Save again."},
    {kIdsFileUnreadable,
     "The phrase file exists but could not be read: %1.\nThe list starts empty; Save asks "
     "before it replaces the file."},
    {kIdsSaveOverUnreadableFile,
     "The phrase file exists but could not be read, so none of its entries are in the list.\n"
     "Saving replaces the whole file with the list, and its entries are lost. Save anyway?"},
    {kIdsReasonLinkNotFollowed,
     "its name is a symbolic link that another user put in a directory shared by everyone, "
     "and such a link is not followed"},
    {kIdsReasonNotARegularFile, "what stands there is not a regular file"},
    {kIdsReasonPermissionDenied, "permission denied"},
    {kIdsReasonFileReadOnly, "the file is read-only"},
    {kIdsReasonDirectoryNotWritable, "the directory cannot be written"},
    {kIdsReasonReadOnlyFileSystem, "the disk it is on is read-only"},
    {kIdsReasonDiskFull, "the disk is full"},
    {kIdsReasonFileTooLarge, "the file would be larger than this program may write"},
    {kIdsReasonInputOutputError, "the disk reported an error while reading or writing"},
    {kIdsReasonDirectoryNotMade, "the directory it belongs in cannot be made"},
    {kIdsReasonOther, "the system refused, for a reason this program has no words for"},
    {kIdsPhraseNotKeepable,
     "The phrase holds a line break or a control character that the phrase file cannot keep.\n"
     "Remove it from the phrase and try again."},
    {kIdsPhraseBeginsWithBlank,
     "The phrase begins with a space or a tab, which the phrase file cannot keep: when the file "
     "is read again, the blanks after \"=\" are dropped.\nRemove the blanks at the start of "
     "the phrase and try again."},
    {kIdsFileChanged,
     "The phrase file was changed by another program since it was loaded.\nMerge puts your "
     "changes into the file as it is now and keeps the other program's. Overwrite replaces the "
     "file with the list, and the other program's changes are lost."},
    {kIdsMergeConflict,
     "The other program also changed the entry of the comp \"%1\", in another way than you "
     "did.\nKeep your version of it, or the file's?"},
    {kIdsMergeConflicts,
     "The other program also changed the entries of %1 comps, in another way than you did; the "
     "first of them is \"%2\".\nKeep your versions of them, or the file's?"},
    {kIdsMergeFailed,
     "There was not enough memory to merge your changes into the phrase file.\nNothing was "
     "saved; you can try again."},
    {kIdsButtonMerge, "Merge"},
    {kIdsButtonOverwrite, "Overwrite"},
    {kIdsButtonCancel, "Cancel"},
    {kIdsButtonKeepMine, "Keep Mine"},
    {kIdsButtonKeepTheFiles, "Keep the File's"},
    {kIdsUnfinishedSaveFound,
     "A Save of the phrase file did not finish, so the file may hold only part of its "
     "entries.\nIts contents from before that Save are kept in:\n%1\nPut them back into the "
     "phrase file? Every name of the file then shows them."},
    {kIdsUnfinishedSaveNotPutBack,
     "The earlier contents could not be put back: %1.\nThey are still kept in:\n%2"},
    {kIdsSaveOverUnfinishedSave,
     "The phrase file's contents from before a Save that did not finish are kept in:\n%1\n"
     "Saving makes the file as the list is now; the copy stays where it is. Save anyway?"},
    {kIdsButtonPutBack, "Put Back"},
    {kIdsButtonNotNow, "Not Now"},
    {kIdsReasonCopyInUse, "the copy is gone, or a Save of the file is using it"},
    {kIdsFileReadIncomplete,
     "The phrase file could not be read to its end.\nOnly the entries read so far are shown."},
    {kIdsSaveOverIncompleteFile,
     "The phrase file could not be read to its end, so the list lacks the rest of it.\nSaving "
     "replaces the whole file with the list, and the rest is lost. Save anyway?"},
    {kIdsSaveDropsLine,
     "Line %1 of the phrase file is not in the list as it stands in the file (a comment, for "
     "instance, or a line that is no entry).\nSave writes only the entries of the list, so this "
     "line will not be in the file. Save anyway?"},
    {kIdsSaveDropsLines,
     "%1 lines of the phrase file, the first of them line %2, are not in the list as they stand "
     "in the file (comments, for instance, or lines that are no entry).\nSave writes only the "
     "entries of the list, so these lines will not be in the file. Save anyway?"},
    {kIdsSaveChanges,
     "The phrase list has changes that are not saved.\nDo you want to save them before closing?"},
    {kIdsLinkNotOpened,
     "No program on this desktop could open the address:\n%1\nYou can copy it from here "
     "into a browser."},
    {kIdsUndoFailed,
     "There was not enough memory to undo or redo this change.\nThe list is as it was; "
     "you can try again."},
    {kIdsFindNotFound, "No comp or phrase in the list contains the text you are looking for."},
    {kIdsCharacterNotInEncoding,
     "The phrase file is written in %1, which has no code for the character \"%2\" (%3).\nThe "
     "text with it was not taken."},
    {kIdsReadingAmbiguous,
     "The bytes of the phrase file do not make its encoding clear: they read almost as well in "
     "another encoding, or hold too little text to tell. The list shows them read as %1.\nIf "
     "the phrases do not show as they should, the Encoding button (Ctrl+E) reads the same bytes "
     "in another encoding. The file does not change until you Save."},
    {kIdsChooseReading,
     "The phrase file is read as %1.\nChoose the encoding to read the same bytes in. Nothing in "
     "the file changes until you Save, and the next start decides the encoding afresh."},
    {kIdsReadingFixed,
     "Another encoding can be chosen only while the list is as it was read at the start: what "
     "was typed since is in the bytes of %1, and another reading would show it wrongly and "
     "write the file in two encodings."},
    {kIdsFileInUtf16,
     "The phrase file is in UTF-16, which this program cannot read, so the list is empty.\n"
     "\"tarnel-phrases convert --from utf-16 --to utf-8\" converts it into a file this program "
     "reads."},
    {kIdsSaveOverUtf16File,
     "The phrase file is in UTF-16, which this program cannot read, so the list lacks every "
     "entry of it.\nSaving replaces the whole file with the list, and its entries are lost. "
     "Save anyway?"},
    {kIdsButtonUtf8, "UTF-8"},
    {kIdsButtonGb18030, "GB18030"},
    {kIdsButtonBig5, "Big5"},
    {kIdsCommandLineHelp,
     "Usage: tarnel-demo [--help | --version]\n"
     "Edits the user phrase dictionary of an input method, userdef.txt, in a window: a list of "
     "comps\nand phrases, a comp box, a phrase box and buttons that add, delete, modify and save."
     "\n\n"
     "  -h, --help  show this help and exit\n"
     "  --version   show the version and exit\n\n"
     "The options of the Qt toolkit, such as -platform and -style, are taken as well.\n"
     "tarnel-phrases works on the same file from the command line; man tarnel-demo tells more."},
};

}  // namespace

const std::span<const platform::StringResource> kStringTable = kStrings;
