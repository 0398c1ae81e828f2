/*
 * Holds the window's state and carries out its commands without touching any toolkit: a face calls
 * in with edits, clicks and answers, then collects queued effects with TakeEffects and performs
 * them. Two code pages are converted into each other when the tab changes, and the typed,
 * kept_page_ and text_code_edited_ marks decide when a conversion may replace text. A command that
 * needs a decision queues a question through Ask and returns; Answer later resumes it from
 * pending_ and what the command stored. Loading a module fills database_, on which the Decode
 * commands, block editing and conversions draw, and loaded_ guards the commands that need it.
 */
#include "window/window_model.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <utility>

#include "codec/conversion.h"
#include "codec/module_system.h"
#include "files/block_edit.h"
#include "files/blocks.h"
#include "files/driver.h"
#include "files/entities/item_listing.h"
#include "files/entities/items.h"
#include "files/load_sequence.h"
#include "model/written_files.h"
#include "window/texts.h"

namespace zce {

// What a write-back must keep between its question and the answer: the block as located, the
// converted edit, and the context that conversion used, whose local names RunWriteBack takes over.
struct WriteBackPlan {
  LocatedBlock target;
  BlockEdit edit;
  ConversionContext context;
};

namespace {

// The separator goes in only once there is text before it, so empty entries at the front add none.
std::string Join(const std::vector<std::string>& lines, std::string_view separator) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += separator;
    out += line;
  }
  return out;
}

// A text with %1, %2, ... filled in.
std::string Fill(std::string_view format, const std::vector<std::string>& args) {
  // Inserted arguments are not scanned again, so a folder whose name contains %2 stays as it is.
  // With two arguments "%1 (%2)" is filled completely, while a %3 would be left standing as text.
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9') {
      // One digit only, '1' to '9': "%1" is argument 0, and "%12" is argument 0 followed by the
      // character 2.
      const size_t arg = static_cast<size_t>(format[i + 1] - '1');
      if (arg < args.size()) {
        out += args[arg];
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

// The format must take exactly one int32_t. Output longer than 255 bytes is cut, which for UTF-8
// could fall inside a character, so keep the formats short.
std::string FormatCount(const char* format, int32_t count) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, count);
  return buffer;
}

// One flat text from all the failures, a line each; read it before the database is cleared.
std::string LoadFailureDetails(const CModuleDatabase& database) {
  std::vector<std::string> lines;
  for (const LoadFailure& failure : database.failures) {
    for (std::string& line : failure.Lines()) lines.push_back(std::move(line));
  }
  return Join(lines, "\n");
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of UTF-8 text can be where char is signed.
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

std::string Trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Splits at blanks, with runs of them counting as one, so no token is empty. The views point into
// the caller's text, which has to outlive them.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) ++i;
    const size_t begin = i;
    while (i < text.size() && !blank(text[i])) ++i;
    if (i > begin) tokens.push_back(text.substr(begin, i - begin));
  }
  return tokens;
}

}  // namespace

// Going through u8string makes the path read the bytes as UTF-8; from a plain std::string, Windows
// would take them in the system's code page.
std::filesystem::path PathOfUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Lays Text_Code out with one operation per line, which is what lets line N stand for operation N.
// Each operation is its opcode, its parameter count and that many parameters, so "1 2 5 6 4 0"
// becomes "1 2 5 6 " and "4 0 ". Existing line breaks are ignored, since Tokens treats them as
// blanks.
std::string OperationsPerLine(std::string_view page_text) {
  std::vector<std::string_view> tokens = Tokens(page_text);
  std::string out;
  out.reserve(page_text.size() + page_text.size() / 8);
  size_t i = 0;
  while (i < tokens.size()) {
    if (!out.empty()) out += "\r\n";
    // Used when the count is missing or unusable: all the remaining tokens then share one line, so
    // nothing is lost and the loop still ends.
    size_t end = tokens.size();
    if (i + 1 < tokens.size()) {
      std::string_view count_text = tokens[i + 1];
      size_t count = 0;
      auto [ptr, ec] = std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
      // The count must be a whole token of digits ("3x" and "-1" are refused) and may not exceed
      // the tokens left. The subtraction cannot wrap, because i + 1 is known to be a valid index.
      if (ec == std::errc() && ptr == count_text.data() + count_text.size() && count <= tokens.size() - i - 2) {
        end = i + 2 + count;
      }
    }
    for (; i < end; ++i) {
      out += tokens[i];
      out += ' ';
    }
  }
  return out;
}

// Restores the last folder and the module system from the settings. ApplyModuleSystem may queue
// effects, even a failure message, before any face is listening; they wait in effects_ for the
// first TakeEffects.
WindowModel::WindowModel(WindowSettings settings, CodePage code_page)
    : settings_(std::move(settings)),
      code_page_(std::move(code_page)),
      label_(texts::kLineCountStart),
      disabled_reason_(texts::kLoadFirst) {
  if (!settings_.recent_folders.empty()) folder_ = settings_.recent_folders.front();
  for (const char* name : ItemListingVariableNames()) variable_names_.emplace_back(name);
  // A stable sort keeps names that differ only in case in the order of the listing. InsertVariable
  // takes indexes into this sorted order.
  std::stable_sort(variable_names_.begin(), variable_names_.end(), LessIgnoringCase);
  for (std::string_view file : BlockFiles()) block_files_.emplace_back(file);
  module_system_text_ = settings_.module_system_folder;
  if (!module_system_text_.empty()) ApplyModuleSystem();
}

// Defined here because destroying the unique_ptr to WriteBackPlan needs the complete type, which
// exists only in this source.
WindowModel::~WindowModel() = default;

// ---- Effects ----

void WindowModel::Emit(Effect effect) { effects_.push_back(std::move(effect)); }

// Hands the effects over in the order they were queued and leaves the queue empty, so each is
// performed once.
std::vector<Effect> WindowModel::TakeEffects() { return std::exchange(effects_, {}); }

// The undoable mark separates a replacement that UndoReplacement can take back from the step that
// takes one back.
void WindowModel::EmitPage(Page page, bool undoable) {
  Effect effect{Effect::Kind::kPageReplaced};
  effect.page = page;
  effect.undoable = undoable;
  Emit(std::move(effect));
}

// Unlike Ask it leaves pending_ alone, because no command waits for the reply to a plain message.
void WindowModel::Message(std::string text, std::string details) {
  Effect effect{Effect::Kind::kPrompt};
  effect.prompt.title = texts::kAppName;
  effect.prompt.text = std::move(text);
  effect.prompt.details = std::move(details);
  Emit(std::move(effect));
}

void WindowModel::Ask(Prompt::Kind kind, std::string text, std::string action, std::string decline) {
  Effect effect{Effect::Kind::kPrompt};
  effect.prompt.kind = kind;
  effect.prompt.title = texts::kAppName;
  effect.prompt.text = std::move(text);
  effect.prompt.action = std::move(action);
  effect.prompt.decline = std::move(decline);
  // Answer learns from this copy which question it is answering. There is one slot, so a second
  // Ask replaces the first question.
  pending_ = effect.prompt;
  Emit(std::move(effect));
}

// ---- Pages and conversions ----

void WindowModel::PageEdited(Page page) {
  // SelectTab uses this mark to spare text typed before a visit to the Decode page, and WriteBack
  // to see whether Text_Code must be converted first. A successful conversion clears it on both
  // pages.
  pages_[Index(page)].typed = true;
  if (page == Page::kTextCode) text_code_edited_ = true;
  // The error is about text that is no longer there.
  if (error_page_ == page) ClearError();
  // The page that failed to convert may be converted over again, now that
  // the other one has something new.
  if (kept_page_ && *kept_page_ != page) kept_page_.reset();
}

// Stores the text without marking it as typed; EditPage is the form for a change made by the user.
void WindowModel::SetPageText(Page page, std::string text) { pages_[Index(page)].text = std::move(text); }

void WindowModel::EditPage(Page page, std::string text) {
  SetPageText(page, std::move(text));
  PageEdited(page);
}

void WindowModel::SetUndoDepth(size_t depth) {
  undo_depth_ = depth;
  for (PageData& page : pages_) {
    // The oldest texts go first: with five held and a depth of three, the first two are dropped.
    if (page.undo.size() > depth) page.undo.erase(page.undo.begin(), page.undo.end() - static_cast<long>(depth));
  }
}

void WindowModel::ReplacePage(Page page, std::string text) {
  PageData& data = pages_[Index(page)];
  // With a depth of 0 the old text is simply discarded. Otherwise the oldest entry makes room
  // first, so the list never grows past the depth.
  if (undo_depth_ > 0) {
    if (data.undo.size() >= undo_depth_) data.undo.erase(data.undo.begin());
    data.undo.push_back(std::move(data.text));
  }
  data.text = std::move(text);
  EmitPage(page, true);
}

// Returns false when there is nothing to take back. The text being replaced is not kept, so the
// step has no redo here.
bool WindowModel::UndoReplacement(Page page) {
  PageData& data = pages_[Index(page)];
  if (data.undo.empty()) return false;
  data.text = std::move(data.undo.back());
  data.undo.pop_back();
  EmitPage(page, false);
  // As an undo in the editor: the user's change.
  PageEdited(page);
  return true;
}

void WindowModel::SetError(std::optional<Page> page, int line) {
  error_page_ = page;
  // Without a page the line is forced to 0, so no stale line number outlives its error.
  error_line_ = page ? line : 0;
}

void WindowModel::ClearError() {
  // Leaving early keeps a line count on the label when there is no error to clear.
  if (!error_page_) return;
  SetError(std::nullopt, 0);
  label_ = texts::kLineCountStart;
}

void WindowModel::ShowLineCount() { label_ = FormatCount(texts::kLineCountFormat, operation_count_); }

// Changes the tab from the model's side and tells the face. It converts nothing, which is why
// OpenBlock and JumpToError use it instead of SelectTab.
void WindowModel::ShowTab(Tab tab) {
  if (tab_ == tab) return;
  tab_ = tab;
  Effect effect{Effect::Kind::kShowTab};
  effect.tab = tab;
  Emit(std::move(effect));
}

// Built afresh for each command, so options such as quick_string_text_mode do not leak into the
// next one. The module-system pointer is borrowed from names_ and is null when no names are
// loaded.
ConversionContext WindowModel::CommandContext() const {
  ConversionContext context;
  context.code_page = code_page_;
  context.module_system = names_.get();
  return context;
}

// Fills the given page from the other one and returns false if that fails. Text replaced on
// success goes onto the page's undo list.
bool WindowModel::ConvertInto(Page page) {
  // The local names go from one conversion to the next, so that a block
  // keeps its names through both pages.
  ConversionContext context = CommandContext();
  // The names are moved out for the conversion and moved back right after it, before the failure
  // check, so a failed conversion does not lose them.
  context.local_names = std::move(*local_names_);
  ConversionResult result;
  if (page == Page::kModuleCode) {
    // Names kept from earlier text may not fit operations the user has typed since, so they are
    // dropped first.
    if (text_code_edited_) context.ClearLocalNames();
    // In pieces: the statements, which can be many times the block's size,
    // are never held as operations beside their text.
    std::string statements;
    result = ConvertToModuleCodeInPieces(page_text(Page::kTextCode), database_, context,
                                         [&](std::string_view piece) { statements += piece; });
    // On failure result.text holds the error message, so the statements collected so far must not
    // overwrite it.
    if (!result.failed) result.text = std::move(statements);
  } else {
    result = ConvertToText(page_text(Page::kModuleCode), database_, context);
  }
  *local_names_ = std::move(context.local_names);
  if (result.failed) {
    // The page asked for keeps what it had and the count that of the last
    // conversion; the error names the other.
    label_ = result.text;
    // The text at fault is the one that was read, which is the page not asked for.
    const Page source = page == Page::kModuleCode ? Page::kTextCode : Page::kModuleCode;
    SetError(source, result.error_line);
    // Stops the next tab change from overwriting the faulty text. If Text_Code fails on the way to
    // Module_System_Code, going back to Text_Code leaves it as typed instead of refilling it from
    // the old statements.
    kept_page_ = source;
    return false;
  }
  SetError(std::nullopt, 0);
  kept_page_.reset();
  if (page == Page::kModuleCode) {
    ReplacePage(page, std::move(result.text));
  } else {
    ReplacePage(page, OperationsPerLine(result.text));
    text_code_edited_ = false;
  }
  // The pages now say the same thing, so neither holds typed text that the other lacks.
  pages_[0].typed = false;
  pages_[1].typed = false;
  operation_count_ = result.operation_count;
  ShowLineCount();
  return true;
}

// For a tab change made in the face: the model follows and queues no kShowTab. Entering a code
// page normally converts the other page into it, even when nothing was typed.
void WindowModel::SelectTab(Tab tab) {
  if (tab == tab_) return;
  const Tab previous = tab_;
  tab_ = tab;
  // Decode has no page, so this return must stand before the cast, which relies on the two code
  // tabs having the same values as their pages.
  if (tab == Tab::kDecode) return;
  const Page page = static_cast<Page>(tab);
  // Back from the Decode page, text typed into the page stays as it is; so
  // does the text of a page that failed to convert, until the other page is
  // edited. A failed conversion leaves this page as it was and the error on
  // the label; the tab asked for is shown all the same.
  const bool skip = (previous == Tab::kDecode && typed(page)) || kept_page_ == page;
  if (!skip) ConvertInto(page);
}

void WindowModel::JumpToError() {
  if (!CanJumpToError()) return;
  // Only a look at the page: no conversion.
  ShowTab(TabOf(*error_page_));
  // Queued after ShowTab, so the page is in front before its line is selected.
  Effect effect{Effect::Kind::kSelectLine};
  effect.page = *error_page_;
  effect.line = error_line_;
  Emit(std::move(effect));
}

// Works on the Text_Code page whichever tab is shown, and needs no module. On failure the
// clipboard is left alone and the error points into Text_Code.
void WindowModel::CopyFileForm() {
  ConversionResult result = ConvertToFileForm(page_text(Page::kTextCode));
  if (result.failed) {
    label_ = result.text;
    SetError(Page::kTextCode, result.error_line);
    return;
  }
  label_ = FormatCount(texts::kFileFormCopied, result.operation_count);
  Effect effect{Effect::Kind::kCopyToClipboard};
  effect.text = std::move(result.text);
  Emit(std::move(effect));
}

// ---- The folder and loading ----

void WindowModel::SetFolder(std::string folder) { folder_ = std::move(folder); }

bool WindowModel::AcceptsDrop(const std::vector<std::string>& paths) {
  std::error_code error;
  // The error_code form returns false for a path that cannot be examined, where the other form
  // would throw in the middle of a drag.
  return paths.size() == 1 && std::filesystem::is_directory(PathOfUtf8(paths.front()), error);
}

// Takes the folder into the field but does not load it. If no absolute path can be made, the path
// is used as it was dropped.
bool WindowModel::Drop(const std::vector<std::string>& paths) {
  if (!AcceptsDrop(paths)) return false;
  std::error_code error;
  std::filesystem::path folder = std::filesystem::absolute(PathOfUtf8(paths.front()), error);
  if (error) folder = PathOfUtf8(paths.front());
  folder_ = Utf8OfPath(folder.make_preferred());
  // A dropped folder ends with its name, as the file manager names it.
  while (folder_.size() > 1 && (folder_.back() == '/' || folder_.back() == '\\') &&
         folder_[folder_.size() - 2] != ':') {
    // "D:\mods\" becomes "D:\mods", but "D:\" keeps its slash, since "D:" alone means the current
    // folder on that drive; the size test likewise keeps "/".
    folder_.pop_back();
  }
  Emit({Effect::Kind::kFolderChanged});
  return true;
}

void WindowModel::RememberFolder(const std::string& folder) {
  std::vector<std::string>& history = settings_.recent_folders;
  // Removing the folder first moves a repeated one to the front instead of listing it twice. The
  // argument must not refer to an entry of this list, because the erase shifts the entries while
  // it is being compared.
  history.erase(std::remove(history.begin(), history.end(), folder), history.end());
  history.insert(history.begin(), folder);
  if (history.size() > kRecentFolderCount) history.resize(kRecentFolderCount);
  Emit({Effect::Kind::kSettingsChanged});
}

void WindowModel::FolderChosen(std::string folder) {
  // Must come before the move, which leaves the parameter without its text.
  RememberFolder(folder);
  folder_ = std::move(folder);
  Emit({Effect::Kind::kFolderChanged});
}

// Switches the Decode page on or off; an empty reason falls back to kLoadFirst. Loading also
// clears the selected file, so a source output needs a new choice.
void WindowModel::SetDecode(bool loaded, std::string why) {
  loaded_ = loaded;
  disabled_reason_ = why.empty() ? std::string(texts::kLoadFirst) : std::move(why);
  if (loaded) {
    file_list_.assign(SortedFileList().begin(), SortedFileList().end());
    selected_file_.clear();
  }
  // Has to follow the change of loaded_: RefreshBlocks reads it and leaves the rows empty when
  // nothing is loaded.
  RefreshBlocks();
  Emit({Effect::Kind::kDecodeChanged});
}

void WindowModel::CloseBlock() {
  // Quiet when no block is open, so callers need not check. The page texts stay; only their link
  // to the block ends.
  if (open_address_.empty() && open_block_label_.empty()) return;
  open_address_.clear();
  open_block_label_.clear();
  Emit({Effect::Kind::kOpenBlockChanged});
}

void WindowModel::ShowLoadFailure() {
  // Half-loaded data must not be decoded, nor converted against: the pages
  // convert as before any load.
  const std::string details = LoadFailureDetails(database_);
  SetDecode(false, std::string(texts::kLoadFailed) + "\n" + details);
  // Comes after the details are taken, since they are read from the database's own failures.
  database_.Clear();
  Message(texts::kLoadFailed, details);
}

void WindowModel::LoadModule() {
  // An error found against the module before may not hold against this
  // one, nor a block opened from it.
  ClearError();
  CloseBlock();
  // The qualifier is required: inside the class the bare name would find this method, not the free
  // function.
  if (!zce::LoadModule(database_, CommandContext(), PathOfUtf8(folder_))) {
    ShowLoadFailure();
    return;
  }
  // Only a folder that loaded enters the recent list from here; a failed one stays in the field
  // alone.
  RememberFolder(folder_);
  Emit({Effect::Kind::kFolderChanged});
  Message(texts::kLoadDone);
  // A load can succeed without scripts, and the Decode page then stays off.
  SetDecode(database_.scripts != nullptr, {});
}

// Refreshes the database after a write-back, quietly and without touching the recent folders. A
// successful reload keeps the open block, so it can be edited and written again.
void WindowModel::ReloadModule() {
  // The folder the module came from, not folder_, which the user may have changed since. It is
  // copied because the load works on the database that holds it.
  const std::filesystem::path folder = database_.folder;
  if (zce::LoadModule(database_, CommandContext(), folder)) {
    SetDecode(database_.scripts != nullptr, {});
    return;
  }
  CloseBlock();
  ShowLoadFailure();
}

// ---- The module-system field ----

void WindowModel::SetModuleSystemFolder(std::string folder) { module_system_text_ = std::move(folder); }

// Returns true for an empty folder too: that means working without a module system, not a failure.
bool WindowModel::ApplyModuleSystem() {
  const std::string folder = Trimmed(module_system_text_);
  settings_.module_system_folder = folder;
  Emit({Effect::Kind::kSettingsChanged});
  // Dropped before loading, so a folder that cannot be read leaves no names rather than those of
  // the previous folder.
  names_.reset();
  // Recorded even if the load below fails, so leaving the field again with the same text does not
  // repeat the error.
  module_system_applied_ = folder;
  if (folder.empty()) return true;
  auto loaded = LoadModuleSystemNames(PathOfUtf8(folder));
  if (auto* failure = std::get_if<ModuleSystemFailure>(&loaded)) {
    Message(texts::kModuleSystemReadFailed + failure->Describe());
    return false;
  }
  names_ = std::move(std::get<std::unique_ptr<ModuleSystemNames>>(loaded));
  return true;
}

void WindowModel::ModuleSystemEditingFinished() {
  // Compared after trimming, so added blanks alone cause no reload.
  if (Trimmed(module_system_text_) != module_system_applied_) ApplyModuleSystem();
}

void WindowModel::ModuleSystemChosen(std::string folder) {
  // Both folder fields share one recent list. That is why kFolderChanged is also queued below,
  // although folder_ itself does not change.
  RememberFolder(folder);
  module_system_text_ = std::move(folder);
  Emit({Effect::Kind::kModuleSystemChanged});
  Emit({Effect::Kind::kFolderChanged});
  ApplyModuleSystem();
}

// ---- The Decode tab ----

void WindowModel::SelectFile(std::string name) { selected_file_ = std::move(name); }

void WindowModel::SetDecompileProgress(std::function<void(std::string_view, size_t, size_t)> progress) {
  progress_ = std::move(progress);
}

void WindowModel::OutputAsSource() {
  if (busy_ || !loaded_ || selected_file_.empty()) return;
  const std::string name = selected_file_;
  ConversionContext context = CommandContext();
  context.quick_string_text_mode = true;
  // Must outlive the generation, because the context points to it until the pointer is cleared
  // below.
  WrittenFiles record(database_.folder);
  context.written_files = &record;
  const WriteResult written = Generate(database_, context, database_.folder, name);
  const bool ok = written.written;
  context.written_files = nullptr;
  // Why the file failed, then its damaged records, as the command line says them.
  std::vector<std::string> lines = written.report.Lines();
  // When the file failed, the report's first line is dropped because written.failure takes its
  // place at the top.
  if (written.report.FileFailed()) lines.erase(lines.begin());
  if (!ok) lines.insert(lines.begin(), written.failure);
  for (std::string& kept : record.Notes()) lines.push_back(std::move(kept));
  for (const std::string& note : written.build_notes) lines.push_back(note);
  // Failing to save the record adds a line to the details but does not change the result: the
  // source itself was written.
  if (std::string failure = record.Save(context); !failure.empty()) lines.push_back(failure);
  std::string message = ok ? texts::kOutputDone : texts::kOutputFailed;
  if (const ModuleFile* file = ok ? FindModuleFile(name) : nullptr) {
    // Where it went: the module folder, under the file's own name.
    message += "\r\n" + Utf8OfPath(database_.folder / file->python_file);
  }
  Message(std::move(message), Join(lines, "\n"));
}

void WindowModel::DecompileAll() {
  if (busy_ || !loaded_) return;
  // Into the user's module-system folder, when there is one and they say so.
  if (names_ && !names_->folder.empty()) {
    const std::filesystem::path& tree = names_->folder;
    Ask(Prompt::Kind::kDecompileInto,
        Fill(texts::kWriteIntoModuleSystem, {Utf8OfPath(tree), std::to_string(OutputsPresentIn(tree))}),
        texts::kIntoModuleSystem, texts::kIntoSourceRes);
    return;
  }
  RunDecompileAll(false);
}

void WindowModel::RunDecompileAll(bool into_module_system) {
  ConversionContext context = CommandContext();
  // Reads names_ unchecked, so the caller may pass true only when it is set. The empty path
  // selects the default output folder.
  const std::filesystem::path output = into_module_system ? names_->folder : std::filesystem::path();
  busy_ = true;
  DecompileResult result =
      zce::DecompileAll(database_, context, output, [&](std::string_view name, bool, size_t done, size_t total) {
        if (progress_) progress_(name, done, total);
      });
  busy_ = false;
  std::string_view head = result.ok ? kDecompileDone : kDecompileFailed;
  const std::string folder = Utf8OfPath(result.output_folder);
  std::string message = std::string(head) + folder;
  // The user's files kept as .bak, and what the module system cannot
  // build, as the command line names them.
  if (!result.kept.empty()) message += "\r\n" + Join(result.kept, "\n");
  if (!result.build_notes.empty()) message += "\r\n" + Join(result.build_notes, "\n");
  if (!result.ok) {
    // Which files failed and why, then the damaged records.
    std::vector<std::string> lines;
    if (!result.folder_failure.empty()) lines.push_back(result.folder_failure);
    lines.push_back(DecompileSummary(result));
    message += "\r\n" + Join(lines, "\n");
    Message(std::move(message), Join(result.problems, "\n"));
    return;
  }
  // Kept for Answer, which opens this folder if the user asks for it; a failed run has returned
  // before this point.
  decompiled_folder_ = folder;
  Ask(Prompt::Kind::kOpenDecompiled, std::move(message), texts::kOpenFolder, texts::kOk);
}

void WindowModel::SetTemplate(std::string text) { template_ = std::move(text); }

void WindowModel::InsertVariable(size_t index) {
  // An index outside the list, such as one for no selection, is ignored.
  if (index >= variable_names_.size()) return;
  Effect effect{Effect::Kind::kInsertIntoTemplate};
  effect.text = variable_names_[index];
  Emit(std::move(effect));
}

void WindowModel::OutputListing() {
  if (busy_ || !loaded_ || !database_.items) return;
  std::optional<std::string> listing = BuildItemListing(database_.items.get(), template_);
  // No listing means no effect at all: the face shows neither text nor a message.
  if (!listing) return;
  Effect effect{Effect::Kind::kShowListing};
  effect.text = std::move(*listing);
  Emit(std::move(effect));
}

void WindowModel::SelectBlockFile(std::string name) {
  block_file_ = std::move(name);
  RefreshBlocks();
  Emit({Effect::Kind::kDecodeChanged});
}

// Reads the chosen file again each time, so the rows follow the module folder after a load or a
// write-back.
void WindowModel::RefreshBlocks() {
  block_rows_.clear();
  if (!loaded_ || block_file_.empty()) return;
  LoadFailure failure;
  std::optional<BlockFile> file = ReadBlockFile(CommandContext(), database_.folder, block_file_, failure);
  if (!file) {
    // A file that cannot be read gives one row with the reason, an empty address and no readable
    // mark, so it cannot pass for a block.
    block_rows_.push_back({failure.FileFailed() ? failure.Describe() : block_file_ + ": cannot be read", {}, false});
    return;
  }
  for (const AddressedBlock& block : file->blocks) {
    block_rows_.push_back({BlockListingLine(block), block.address, block.block.readable});
  }
}

// Parses the address, locates the block and converts it, with why holding the reason of the step
// that failed. Pages, names and marks change only after all three succeed, so a bad address leaves
// the user's text alone.
void WindowModel::OpenBlock(std::string address) {
  if (!loaded_) return;
  std::string why;
  std::optional<BlockAddress> parsed = ParseBlockAddress(address, why);
  std::optional<LocatedBlock> target = parsed ? LocateBlock(CommandContext(), database_.folder, *parsed, why) : std::nullopt;
  ConversionContext context = CommandContext();
  ConversionResult shown;
  if (target) {
    shown = ShowBlock(*target, database_, context);
    if (shown.failed) why = address + ": " + shown.text;
  }
  if (!target || shown.failed) {
    Message(std::move(why));
    return;
  }
  *local_names_ = std::move(context.local_names);
  operation_count_ = static_cast<int32_t>(target->block().block.count);
  ReplacePage(Page::kModuleCode, std::move(shown.text));
  // Taken from the file's own operations rather than converted back from the statements, so both
  // pages come from the same block and neither counts as typed.
  ReplacePage(Page::kTextCode, OperationsPerLine(target->file.Page(target->block())));
  text_code_edited_ = false;
  pages_[0].typed = false;
  pages_[1].typed = false;
  kept_page_.reset();
  SetError(std::nullopt, 0);
  ShowLineCount();
  // The located block's own address, not the string passed in; WriteBack parses it again to find
  // the block.
  open_address_ = target->block().address;
  open_block_label_ = Fill(texts::kOpenBlock, {open_address_, target->file.name});
  Emit({Effect::Kind::kOpenBlockChanged});
  ShowTab(Tab::kModuleCode);
  Effect focus{Effect::Kind::kFocusPage};
  focus.page = Page::kModuleCode;
  Emit(std::move(focus));
}

// Prepares the write and asks; nothing reaches the file before Answer calls RunWriteBack. A
// conversion error or an unchanged block ends it with a label and no question.
void WindowModel::WriteBack() {
  if (open_address_.empty() || !loaded_) return;
  // Text_Code typed since the last conversion is what the user means to
  // write: it goes through the Module_System_Code page first.
  if (tab_ == Tab::kTextCode && typed(Page::kTextCode) && !ConvertInto(Page::kModuleCode)) return;
  // The file as it is now: an earlier write-back moved its blocks.
  std::string why;
  std::optional<BlockAddress> address = ParseBlockAddress(open_address_, why);
  std::optional<LocatedBlock> target = address ? LocateBlock(CommandContext(), database_.folder, *address, why) : std::nullopt;
  if (!target) {
    Message(std::move(why));
    return;
  }
  // On the heap because it must outlive this call, until the question is answered. The target is
  // moved in and must not be used afterwards.
  auto plan = std::make_unique<WriteBackPlan>(WriteBackPlan{std::move(*target), {}, CommandContext()});
  plan->edit = ConvertBlockEdit(plan->target, page_text(Page::kModuleCode), database_, plan->context);
  if (plan->edit.conversion.failed) {
    // Nothing written; the error as the pages show theirs.
    label_ = plan->edit.conversion.text;
    SetError(Page::kModuleCode, plan->edit.conversion.error_line);
    return;
  }
  // Refers into the plan. It stays valid when the unique_ptr is moved into write_back_, since the
  // plan itself does not move.
  const std::string& file_name = plan->target.file.name;
  if (plan->edit.Unchanged(plan->target)) {
    label_ = file_name + ": " + open_address_ + " is unchanged";
    SetError(std::nullopt, 0);
    return;
  }
  std::string question = Fill(texts::kWriteBackQuestion,
                              {open_address_, file_name, Utf8OfPath(database_.FilePath(file_name))});
  for (const std::string& line : AdditionLines(database_, plan->edit.additions)) question += "\r\n" + line;
  // Stored before the question goes out, because Answer runs the write only if a plan is there.
  write_back_ = std::move(plan);
  Ask(Prompt::Kind::kWriteBack, std::move(question), texts::kWriteBack, texts::kCancel);
}

void WindowModel::RunWriteBack() {
  // Taken out of the member, so one plan is written at most once.
  std::unique_ptr<WriteBackPlan> plan = std::move(write_back_);
  // Added records can be reported even when the block itself was not written, so the reload at the
  // end tests both.
  const WrittenBlockEdit written = WriteBlockEdit(plan->target, plan->edit, database_, plan->context);
  std::vector<std::string> lines{written.ok ? written.summary : written.why};
  lines.insert(lines.end(), written.added.begin(), written.added.end());
  label_ = Join(lines, "\n");
  SetError(std::nullopt, 0);
  Message(Join(lines, "\r\n"));
  if (written.ok) {
    // The pages as the module now holds the block.
    *local_names_ = std::move(plan->context.local_names);
    operation_count_ = plan->edit.conversion.operation_count;
    // Only Text_Code is replaced: the statements on the other page are what was just written. Its
    // old text can still be brought back with undo.
    ReplacePage(Page::kTextCode, OperationsPerLine(plan->edit.conversion.text));
    text_code_edited_ = false;
    pages_[0].typed = false;
    pages_[1].typed = false;
    kept_page_.reset();
  }
  // Further conversions and decompiles see the module as it now is.
  if (written.ok || !written.added.empty()) ReloadModule();
}

// ---- Closing, about, answers ----

void WindowModel::RequestClose() {
  if (HoldsUnconvertedText()) {
    Ask(Prompt::Kind::kCloseWindow, texts::kCloseQuestion, texts::kClose, texts::kKeepOpen);
    return;
  }
  // Set only when the window really closes; with unconverted text that waits for the answer.
  closed_ = true;
  Emit({Effect::Kind::kClose});
}

void WindowModel::ShowAbout() {
  Effect effect{Effect::Kind::kPrompt};
  effect.prompt.title = texts::kAboutTitle;
  effect.prompt.text = texts::kAboutText;
  Emit(std::move(effect));
}

// Resumes the command behind the pending question, with true for its action and false for its
// decline. A reply when nothing is pending is ignored.
void WindowModel::Answer(bool action) {
  if (!pending_) return;
  const Prompt::Kind kind = pending_->kind;
  pending_.reset();
  switch (kind) {
    case Prompt::Kind::kCloseWindow:
      if (action) {
        closed_ = true;
        Emit({Effect::Kind::kClose});
      }
      break;
    // The names may have been dropped while the question stood open, and the output then goes to
    // source_res even if the module system was chosen.
    case Prompt::Kind::kDecompileInto:
      // Either way the files are written: the decline is source_res.
      RunDecompileAll(action && names_);
      break;
    case Prompt::Kind::kOpenDecompiled:
      if (action) {
        Effect effect{Effect::Kind::kOpenFolder};
        effect.text = decompiled_folder_;
        Emit(std::move(effect));
      }
      break;
    case Prompt::Kind::kWriteBack:
      if (action && write_back_) RunWriteBack();
      // A declined plan is discarded, so it cannot be written by a later answer.
      write_back_.reset();
      break;
    case Prompt::Kind::kMessage:
      break;
  }
}

}  // namespace zce
