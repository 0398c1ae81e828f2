// What the window does, without a toolkit: its pages and their conversions,
// the module commands, the questions it asks and the messages it shows.
//
// A face (Qt, Win32) draws the widgets, forwards what the user does as the
// commands below and shows the state it reads back. What the face must do
// now (replace a page, show a tab, ask a question, ...) comes as effects,
// taken with TakeEffects after each command, in order. A question stops the
// command: the face asks it and answers with Answer, which goes on.
//
// Page and template texts are module bytes: "\r\n" line ends, in the code
// page of the model's context. Folder texts are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/codepage.h"
#include "model/context.h"
#include "model/database.h"

namespace zce {

class ModuleSystemNames;
struct WriteBackPlan;

enum class Tab { kModuleCode = 0, kTextCode = 1, kDecode = 2 };
// The two code pages; their tabs have the same numbers.
enum class Page { kModuleCode = 0, kTextCode = 1 };

inline Tab TabOf(Page page) { return static_cast<Tab>(page); }

// What the window keeps between runs; the face stores it (QSettings, an
// INI file) and hands it back at the next start.
struct WindowSettings {
  // Folders loaded or chosen before, most recent first.
  std::vector<std::string> recent_folders;
  std::string module_system_folder;
  bool operator==(const WindowSettings&) const = default;
};
inline constexpr size_t kRecentFolderCount = 20;

// A message box (UTF-8; "\r\n" breaks the text's lines, "\n" the
// details'). With an action it is a question: the action's button and the
// decline button, the face answers with Answer(true or false).
struct Prompt {
  enum class Kind {
    kMessage,            // OK only
    kCloseWindow,        // unconverted text would be lost
    kDecompileInto,      // into the module-system folder, or source_res
    kOpenDecompiled,     // open the folder decompile all wrote
    kWriteBack,          // replace the open block in its file
  };
  Kind kind = Kind::kMessage;
  std::string title;
  std::string text;
  // Lines shown below the text (a failed load's files, damaged records).
  std::string details;
  std::string action;   // empty for a message
  std::string decline;
  bool IsQuestion() const { return kind != Kind::kMessage; }
};

struct Effect {
  enum class Kind {
    // The page's text is now page_text(page): replace the face's text as
    // one step the user can undo (a conversion), or not (undoable false).
    kPageReplaced,
    // Bring a tab to the front without converting (a jump, an opened block).
    kShowTab,
    // Select a line of a page as its gutter numbers it, scroll to it and
    // give the page the focus.
    kSelectLine,
    // Give the page the focus.
    kFocusPage,
    kPrompt,
    // Insert text (a variable's name, ASCII) at the template field's cursor
    // and focus it.
    kInsertIntoTemplate,
    // Show text (module bytes) in the text window.
    kShowListing,
    // Put text (module bytes) on the clipboard.
    kCopyToClipboard,
    // Show the folder (UTF-8) in the file manager.
    kOpenFolder,
    // settings() changed: store it.
    kSettingsChanged,
    // The folder field's text or its list of recent folders changed.
    kFolderChanged,
    // The module-system field's text changed.
    kModuleSystemChanged,
    // The Decode tab changed: its enabled state, its reason, its lists.
    kDecodeChanged,
    // The open block changed (its label, the write-back button).
    kOpenBlockChanged,
    // The window closes.
    kClose,
  };
  Effect(Kind kind) : kind(kind) {}
  Kind kind;
  Page page = Page::kModuleCode;
  Tab tab = Tab::kModuleCode;
  int line = 0;
  bool undoable = false;
  std::string text;
  Prompt prompt;
};

// One row of the record list.
struct BlockRow {
  std::string text;     // as blocks lists it
  std::string address;  // what OpenBlock takes
  bool enabled = true;  // false: an unreadable block, or the file's failure
};

class WindowModel {
 public:
  // code_page: what the module is read and shown with (chosen before the
  // window opens).
  WindowModel(WindowSettings settings, CodePage code_page);
  ~WindowModel();
  WindowModel(const WindowModel&) = delete;
  WindowModel& operator=(const WindowModel&) = delete;

  // ---- Commands ----

  // The user changed a page (typing, paste, backspace, undo). Cheap: the
  // face may hand the text later, with SetPageText, before the next command.
  void PageEdited(Page page);
  // The page's current text, without marking it edited.
  void SetPageText(Page page, std::string text);
  // Both: the user changed the page to this text.
  void EditPage(Page page, std::string text);
  // Sets the Text_Code page's edited flag (see text_code_edited).
  void SetTextCodeEdited(bool edited) { text_code_edited_ = edited; }
  // The user picked a tab: the other code page is converted into a code
  // page's tab (unless it is the page that failed, or text typed on it
  // waits from before a visit to Decode).
  void SelectTab(Tab tab);
  // F8 or a click on the label: the page of the last conversion error with
  // its line selected.
  void JumpToError();
  // The Text_Code page in file form (count first) onto the clipboard.
  void CopyFileForm();
  // Undoes the last replacement of a page by a conversion (for a face whose
  // editor keeps no undo of its own); false when there is none.
  bool UndoReplacement(Page page);
  // How many replacements each page keeps for UndoReplacement; 0 for a face
  // whose editor undoes them itself.
  void SetUndoDepth(size_t depth);

  // The folder field's text (typed, or a folder dropped).
  void SetFolder(std::string folder);
  // What the face offers a drop of local paths: true when it is one folder.
  static bool AcceptsDrop(const std::vector<std::string>& paths);
  // A drop of local paths: one folder fills the folder field; false
  // (nothing changed) for anything else.
  bool Drop(const std::vector<std::string>& paths);
  // A folder chosen in the folder picker ("浏览..."): it fills the field and
  // joins the recent folders.
  void FolderChosen(std::string folder);
  // "载入模组" with the folder field's text.
  void LoadModule();

  // The module-system field's text, as typed.
  void SetModuleSystemFolder(std::string folder);
  // Enter in the field, or the field left: read it when it changed since
  // it was last read.
  void ModuleSystemEditingFinished();
  // Reads the field's folder now (empty: the built-in names only) and
  // remembers it; false with a message when it cannot be read.
  bool ApplyModuleSystem();
  // A folder chosen with the field's "浏览...": it fills the field and is read.
  void ModuleSystemChosen(std::string folder);

  // The Decode tab: the file of the file list ("" : none).
  void SelectFile(std::string name);
  void OutputAsSource();
  void DecompileAll();
  // Called after each file of a decompile all (name, done, total), for a
  // progress window; the face keeps its window responsive there.
  void SetDecompileProgress(std::function<void(std::string_view, size_t, size_t)> progress);
  void SetTemplate(std::string text);
  // Double click or Enter on a variable of the list.
  void InsertVariable(size_t index);
  // "输出到文本窗口": the listing of the template over the module's items.
  void OutputListing();
  // The record list's file ("" : none); its blocks are read again.
  void SelectBlockFile(std::string name);
  // The record list's blocks read again from the module folder.
  void RefreshBlocks();
  // Double click or Enter on a block of the record list.
  void OpenBlock(std::string address);
  // "写回模组": after a question naming the file, the Module_System_Code page
  // replaces the open block; then the module is loaded again.
  void WriteBack();

  // OK, Cancel or Esc: the window closes, after a question when a page
  // holds text typed since the last conversion.
  void RequestClose();
  // The about entry.
  void ShowAbout();
  // The answer to the question of the last kPrompt effect: true for its
  // action, false for its decline (also when the box was closed).
  void Answer(bool action);

  std::vector<Effect> TakeEffects();

  // ---- State ----

  Tab tab() const { return tab_; }
  const std::string& page_text(Page page) const { return pages_[Index(page)].text; }
  // Text typed or pasted since the last conversion.
  bool typed(Page page) const { return pages_[Index(page)].typed; }
  bool HoldsUnconvertedText() const { return typed(Page::kModuleCode) || typed(Page::kTextCode); }
  // The Text_Code page's edited flag: the next conversion from it starts
  // with no local names.
  bool text_code_edited() const { return text_code_edited_; }
  // The label: the line count, the last error, or what a command did.
  const std::string& label() const { return label_; }
  // True while the label shows an error that F8 or a click jumps to.
  bool CanJumpToError() const { return error_page_.has_value() && error_line_ > 0; }
  std::optional<Page> error_page() const { return error_page_; }
  int error_line() const { return error_line_; }
  int32_t operation_count() const { return operation_count_; }
  std::optional<Prompt> pending_question() const { return pending_; }
  bool closed() const { return closed_; }

  const std::string& folder() const { return folder_; }
  const std::vector<std::string>& recent_folders() const { return settings_.recent_folders; }
  const WindowSettings& settings() const { return settings_; }
  const std::string& module_system_folder() const { return module_system_text_; }
  // The names read from the module-system folder; null: built-in names.
  const ModuleSystemNames* module_system_names() const { return names_.get(); }

  // The Decode tab's commands are enabled after a successful load only;
  // otherwise the tab says why.
  bool decode_enabled() const { return loaded_; }
  const std::string& disabled_reason() const { return disabled_reason_; }
  const std::vector<std::string>& file_list() const { return file_list_; }
  const std::string& selected_file() const { return selected_file_; }
  const std::vector<std::string>& block_files() const { return block_files_; }
  const std::string& block_file() const { return block_file_; }
  const std::vector<BlockRow>& block_rows() const { return block_rows_; }
  // The item listing's variables, sorted without regard to case.
  const std::vector<std::string>& variable_names() const { return variable_names_; }
  const std::string& template_text() const { return template_; }
  bool busy() const { return busy_; }

  // The block opened from the record list ("" : none), its label
  // ("ADDRESS (FILE)") and whether "写回模组" is enabled.
  const std::string& open_address() const { return open_address_; }
  const std::string& open_block_label() const { return open_block_label_; }
  bool write_back_enabled() const { return !open_address_.empty(); }

  CModuleDatabase& database() { return database_; }
  const CModuleDatabase& database() const { return database_; }
  const CodePage& code_page() const { return code_page_; }
  // A new context for one command, under the window's settings (its code
  // page, the module-system names).
  ConversionContext CommandContext() const;

 private:
  struct PageData {
    std::string text;
    bool typed = false;
    std::vector<std::string> undo;
  };
  static size_t Index(Page page) { return static_cast<size_t>(page); }

  void Emit(Effect effect);
  void EmitPage(Page page, bool undoable);
  void Message(std::string text, std::string details = {});
  void Ask(Prompt::Kind kind, std::string text, std::string action, std::string decline);
  void ReplacePage(Page page, std::string text);
  bool ConvertInto(Page page);
  void SetError(std::optional<Page> page, int line);
  void ClearError();
  void ShowLineCount();
  void ShowTab(Tab tab);
  void RememberFolder(const std::string& folder);
  void SetDecode(bool loaded, std::string why);
  void CloseBlock();
  void ReloadModule();
  void ShowLoadFailure();
  void RunDecompileAll(bool into_module_system);
  void RunWriteBack();

  WindowSettings settings_;
  const CodePage code_page_;
  CModuleDatabase database_;
  Tab tab_ = Tab::kModuleCode;
  PageData pages_[2];
  bool text_code_edited_ = false;
  size_t undo_depth_ = 16;
  std::string label_;
  std::optional<Page> error_page_;
  int error_line_ = 0;
  // The page whose text failed to convert: switching to it does not convert
  // over that text until the other page is edited.
  std::optional<Page> kept_page_;
  // Kept from one conversion to the next.
  std::unique_ptr<std::array<std::string, kLocalNameSlots>> local_names_ =
      std::make_unique<std::array<std::string, kLocalNameSlots>>();
  int32_t operation_count_ = 0;
  std::vector<Effect> effects_;
  std::optional<Prompt> pending_;
  bool closed_ = false;

  std::string folder_;
  std::string module_system_text_;
  std::string module_system_applied_;
  std::unique_ptr<ModuleSystemNames> names_;

  bool loaded_ = false;
  std::string disabled_reason_;
  std::vector<std::string> file_list_;
  std::string selected_file_;
  std::vector<std::string> block_files_;
  std::string block_file_;
  std::vector<BlockRow> block_rows_;
  std::vector<std::string> variable_names_;
  std::string template_;
  bool busy_ = false;
  // The folder the last decompile all wrote, for the question after it.
  std::string decompiled_folder_;
  std::function<void(std::string_view, size_t, size_t)> progress_;

  std::string open_address_;
  std::string open_block_label_;
  // The write-back the question waits for.
  std::unique_ptr<WriteBackPlan> write_back_;
};

// Text_Code with one operation per line: every line is an opcode, its
// parameter count and its parameters, each followed by one space, so that
// removing the line breaks gives the text back. Text that does not read as
// operations stays on its line.
std::string OperationsPerLine(std::string_view page_text);

// A UTF-8 folder text as a file-system path, and back.
std::filesystem::path PathOfUtf8(std::string_view utf8);
std::string Utf8OfPath(const std::filesystem::path& path);

}  // namespace zce
