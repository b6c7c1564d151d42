/*
 * Turns the words of the command line into one call of the Run function that belongs to the chosen
 * command. RunPhrasesTool sets up the parser, DefineCommands binds its options to the fields of a
 * CommandLine, the parse fills those fields, and RunCommand derives the remaining typed options
 * from them and dispatches on the command's name. That CommandLine is local to one run and is the
 * only state the steps share. Help, version and usage errors leave the parse as exceptions and end
 * the run before a command starts.
 */
#include "cli/phrases_tool.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "cli/commands.h"
#include "cli/dash_arguments.h"
#include "cli/exit_status.h"
#include "cli/file_text.h"
#include "cli/formats/phrase_formats.h"
#include "cli/phrase_file_help.h"
#include "tarnel_version.h"

namespace cli {

namespace {

constexpr char kProgramName[] = "tarnel-phrases";

// Everything the command line can ask for, filled in by the parser.
struct CommandLine {
  CommonOptions common;
  std::vector<std::string> checkFiles;
  ListOptions list;
  // The positionals of get, add, set and del share comp, and those of add and set share phrase;
  // this works because one run takes exactly one command.
  std::string comp;
  std::string phrase;
  bool replace = false;
  MergeOptions merge;
  Merge3Options merge3;
  ExportOptions exportTo;
  ImportOptions import;
  // Needs its value before DefineCommands runs: capture_default_str reads the field there to show
  // the default in the help.
  std::string prefer = "ours";
  std::string convertFrom;
  std::string convertTo;
  std::string exportFormat;
  std::string importFormat;
  // Two flags that together carry three states, since neither given means that the reader guesses;
  // RunCommand folds them into one HeaderRow.
  bool header = false;
  bool noHeader = false;
};

// Every command that gets this flag writes the same common.force, so its Run function finds it in
// the CommonOptions and needs no parameter of its own.
void AddForce(CLI::App* command, CommandLine* line) {
  command->add_flag("--force", line->common.force,
                    "Save even where the editor would ask first: the file changed since it was "
                    "read, it could not be read to its end, lines that are no entries would "
                    "be left out, or a Save that did not finish left a copy of its earlier "
                    "contents");
}

void AddPrefer(CLI::App* command, CommandLine* line) {
  command
      ->add_option("--prefer", line->prefer,
                   "Whose phrase a comp in both keeps: ours (the phrase file's) or theirs")
      ->check(CLI::IsMember({"ours", "theirs"}))
      ->capture_default_str();
}

// The parser keeps references to the fields of `line` and writes to them during the parse, so
// `line` must stay where it is until the parse is over. A command added here also needs its branch
// in RunCommand.
void DefineCommands(CLI::App& app, CommandLine* line) {
  app.add_option("--file", line->common.file,
                 "The phrase file to work on, in place of the one the editor uses")
      ->type_name("PATH");
  // UTF-16 is not among the choices here; only the --from of convert accepts it.
  app.add_option("--encoding", line->common.encoding,
                 "The encoding of the phrase file; auto decides from its bytes")
      ->check(CLI::IsMember({"auto", "utf-8", "gb18030", "big5"}))
      ->capture_default_str();

  app.add_subcommand("check", "Tell every line that the editor does not read as an entry, and why")
      ->add_option("FILE", line->checkFiles, "Phrase files to check (default: the phrase file)");

  CLI::App* list = app.add_subcommand("list", "Show the entries in comp order");
  list->add_option("--prefix", line->list.prefix, "Only the comps that begin with this text");
  list->add_option("--grep", line->list.grep,
                   "Only the entries whose comp or phrase holds this text (ASCII letters in "
                   "either case)");
  // "text" is no name from PhraseFormatNames, so it is put in front of them. RunCommand resolves
  // only the formats of export and import; the one given to list goes to RunList as it was parsed.
  std::vector<std::string> listFormats{"text"};
  for (const std::string& name : PhraseFormatNames(FormatUse::kWrite)) listFormats.push_back(name);
  list->add_option("--format", line->list.format, "text for people, or a format export writes")
      ->check(CLI::IsMember(listFormats))
      ->capture_default_str();

  CLI::App* get = app.add_subcommand("get", "Show the phrase of a comp");
  get->add_option("COMP", line->comp, "The comp")->required();

  CLI::App* add = app.add_subcommand("add", "Add an entry and save");
  add->add_option("COMP", line->comp, "The comp")->required();
  add->add_option("PHRASE", line->phrase, "The phrase")->required();
  add->add_flag("--replace", line->replace, "Replace the phrase of a comp that is there already");
  AddForce(add, line);

  CLI::App* set = app.add_subcommand("set", "Give a comp that is there a new phrase and save");
  set->add_option("COMP", line->comp, "The comp")->required();
  set->add_option("PHRASE", line->phrase, "The new phrase")->required();
  AddForce(set, line);

  CLI::App* del = app.add_subcommand("del", "Delete the entry of a comp and save");
  del->add_option("COMP", line->comp, "The comp")->required();
  AddForce(del, line);

  CLI::App* merge = app.add_subcommand("merge", "Take in the entries of other phrase files");
  // Not required, because --conflict-copies can name the sources instead. The parser also lets a
  // merge with neither through, and RunMerge then gets an empty list.
  merge->add_option("OTHER", line->merge.sources, "Phrase files to take entries from");
  merge->add_flag("--conflict-copies", line->merge.conflictCopies,
                  "Also the conflict copies that a file synchroniser left beside the phrase file");
  AddPrefer(merge, line);
  AddForce(merge, line);

  CLI::App* merge3 = app.add_subcommand(
      "merge3",
      "Merge three versions of the phrase file entry by entry, into OURS (a merge driver)");
  merge3->add_option("BASE", line->merge3.base, "The version both sides began from")->required();
  merge3->add_option("OURS", line->merge3.ours, "Our version, which gets their changes")
      ->required();
  merge3->add_option("THEIRS", line->merge3.theirs, "Their version")->required();
  AddForce(merge3, line);

  CLI::App* exportTo = app.add_subcommand("export", "Write the entries in another format");
  exportTo->add_option("--to", line->exportFormat, "The format")
      ->required()
      ->check(CLI::IsMember(PhraseFormatNames(FormatUse::kWrite)));
  // Kept in a variable so that --install can exclude it: an export goes either to a named file or
  // to the input method's place, and giving both is a usage error.
  CLI::Option* output =
      exportTo->add_option("OUT", line->exportTo.output, "The file to write (default: the output)");
  exportTo
      ->add_flag("--install", line->exportTo.install,
                 "Write where the input method reads it, into a file of our own, and have it "
                 "used: fcitx5 reloads its quick phrases, Rime is to be deployed again")
      ->excludes(output);

  CLI::App* convert = app.add_subcommand(
      "convert", "Rewrite the phrase file in another encoding, if every phrase has a form there");
  // Optional, unlike --to: without it convertFrom stays empty and RunConvert gets the empty
  // string.
  convert
      ->add_option("--from", line->convertFrom,
                   "The encoding the file is in, where its bytes should not decide; needed when "
                   "they leave it ambiguous, and for UTF-16")
      ->check(CLI::IsMember({"utf-8", "gb18030", "big5", kUtf16Option}));
  convert->add_option("--to", line->convertTo, "The encoding to write")
      ->required()
      ->check(CLI::IsMember({"utf-8", "gb18030", "big5"}));
  AddForce(convert, line);

  app.add_subcommand("restore",
                     "Put back the contents that a Save which did not finish left in a copy "
                     "of them");

  CLI::App* import = app.add_subcommand("import", "Take in the entries of files in another format");
  import->add_option("--from", line->importFormat, "The format")
      ->required()
      ->check(CLI::IsMember(PhraseFormatNames(FormatUse::kRead)));
  import->add_option("IN", line->import.inputs, "The files to read")->required();
  import->add_flag("--lowercase", line->import.lowercase, "Make ASCII capitals in keys small");
  import
      ->add_option("--input-encoding", line->import.inputEncoding,
                   "The encoding of the files read; auto decides from their bytes as Load does")
      ->check(CLI::IsMember({"auto", "utf-8", "gb18030", "big5"}))
      ->capture_default_str();
  CLI::Option* header =
      import->add_flag("--header", line->header, "The first record of tsv or csv is a header row");
  import
      ->add_flag("--no-header", line->noHeader,
                 "The first record of tsv or csv is an entry, even where it looks like a header")
      ->excludes(header);
  import->add_flag("--join-syllables", line->import.joinSyllables,
                   "Take a rime code of syllables with spaces between them without the spaces");
  AddPrefer(import, line);
  AddForce(import, line);
}

int RunCommand(const CLI::App& app, CommandLine& line, const ToolStreams& streams) {
  // front() relies on require_subcommand(1): a parse that threw nothing has left exactly one
  // command in the list.
  const std::string name = app.get_subcommands().front()->get_name();
  // Set for merge and import alike, as only one of them can be running; the default "ours" gives
  // false.
  line.merge.preferTheirs = line.import.preferTheirs = line.prefer == "theirs";
  // The parser let through only the names of formats.
  FormatFromName(line.exportFormat, &line.exportTo.format);
  // Both conversions run for every command. Where a name was not asked for it is empty, but then
  // the options it belongs to are passed to no Run function.
  FormatFromName(line.importFormat, &line.import.format);
  // The parser refuses both flags together, so the order of the two tests does not matter:
  // --header gives kPresent, --no-header kAbsent, neither kGuess.
  line.import.header = line.header     ? HeaderRow::kPresent
                       : line.noHeader ? HeaderRow::kAbsent
                                       : HeaderRow::kGuess;
  // These names must match the ones in DefineCommands letter for letter.
  if (name == "check") return RunCheck(line.common, line.checkFiles, streams);
  if (name == "list") return RunList(line.common, line.list, streams);
  if (name == "get") return RunGet(line.common, line.comp, streams);
  if (name == "add") return RunAdd(line.common, line.comp, line.phrase, line.replace, streams);
  if (name == "set") return RunSet(line.common, line.comp, line.phrase, streams);
  if (name == "del") return RunDel(line.common, line.comp, streams);
  if (name == "merge") return RunMerge(line.common, line.merge, streams);
  if (name == "merge3") return RunMerge3(line.common, line.merge3, streams);
  if (name == "export") return RunExport(line.common, line.exportTo, streams);
  if (name == "restore") return RunRestore(line.common, streams);
  if (name == "convert") {
    return RunConvert(line.common, line.convertFrom, line.convertTo, streams);
  }
  // Import is what remains after the tests above, so a new command without a branch of its own
  // would run as an import.
  return RunImport(line.common, line.import, streams);
}

}  // namespace

int RunPhrasesTool(int argc, const char* const* argv, FILE* out, FILE* err) {
  const ToolStreams streams{out, err};
  CLI::App app("Checks, lists, edits, merges, imports and exports the phrase file of " +
                   std::string(TARNEL_PRODUCT_NAME) + ".",
               kProgramName);
  // Options of the program, such as --file, may also stand after the command's name.
  app.fallthrough();
  app.require_subcommand(1);
  // The macros must be string literals, because the compiler joins them to the literals beside
  // them.
  app.set_version_flag(
      "--version", std::string(kProgramName) + " (" TARNEL_PRODUCT_NAME ") " TARNEL_VERSION_TEXT);
  // The exit statuses are written out as numbers here, so a change to the constants in
  // cli/exit_status.h has to be repeated in this text.
  app.footer(
      "Every command also takes --file PATH and --encoding auto|utf-8|gb18030|big5, before or "
      "after its name; what it shows is UTF-8.\nExit status: 0 success, 1 "
      "a problem found (lines the editor leaves out, phrases that are not valid in the "
      "file's encoding, a conflict, an entry that is not there or cannot be carried), 2 bad "
      "usage or a file that cannot be read or written." +
      PhraseFileHelp());
  CommandLine line;
  // Comes after the settings above, because a subcommand copies fallthrough and the footer from
  // its parent at the moment it is added; one added earlier would not accept --file after its
  // name.
  DefineCommands(app, &line);
  // Leaves out the program's name: with argc 3 the words are argv[1] and argv[2]. The min keeps
  // the range valid when argc is 0, where there is no name to skip.
  std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  arguments = WithDashWordsAsValues(arguments);
  try {
    // The parser takes the words last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    // The parse uses up the vector it is given, so it works on the reversed copy, and `arguments`
    // stays whole for DashWordHint below. For `get abc` it receives "abc", "get".
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    WriteText(out, app.help());
    return kExitSuccess;
  } catch (const CLI::CallForVersion& version) {
    WriteText(out, std::string(version.what()) + "\n");
    return kExitSuccess;
  } catch (const CLI::ParseError& error) {
    // The help and version exceptions derive from ParseError too, so their handlers must stand
    // before this one, or asking for help would end as a usage error.
    WriteText(err, std::string(kProgramName) + ": " + error.what() + "\n" +
                       DashWordHint(arguments) + "Run '" + kProgramName +
                       " --help' for more information.\n");
    return kExitFailure;
  }
  const int status = RunCommand(app, line, streams);
  // Output may sit in the stream's buffer until now, so a full disk can show only at this flush;
  // ferror also catches a write that failed earlier. Either one replaces the command's own status,
  // even a success, but undoes nothing the command has saved.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    WriteText(err, std::string(kProgramName) + ": cannot write the output\n");
    return kExitFailure;
  }
  return status;
}

}  // namespace cli
