#include "platform/resources.h"
#include "res/resource_ids.h"
#include "res/resource_tables.h"

namespace {

// The texts are the program's own, word for word; 23 has a full-width colon after "Error".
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
    {kIdsPhraseNotKeepable,
     "The phrase holds a line break or a control character that the phrase file cannot keep.\n"
     "Remove it from the phrase and try again."},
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
};

}  // namespace

const std::span<const platform::StringResource> kStringTable = kStrings;
