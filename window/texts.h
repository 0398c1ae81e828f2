// The texts the window shows, the same on every face (UTF-8).
#pragma once

namespace zce::texts {

// Title of every prompt that goes through Message or Ask; the about prompt sets kAboutTitle
// itself.
inline constexpr const char* kAppName = "ZorCodeEditor";
inline constexpr const char* kSettingsName = "应用程序向导生成的本地应用程序";
inline constexpr const char* kAboutEntry = "关于 ZorCodeEditor(&A)...";
inline constexpr const char* kAboutTitle = "关于 ZorCodeEditor";
// ZCE_VERSION must be a macro for an ordinary string literal: it is joined to its neighbours at
// compile time, so a bare number or a variable would not compile here.
inline constexpr const char* kAboutText = "ZorCodeEditor," ZCE_VERSION " 版";

inline constexpr const char* kModuleCodeTab = "Module_System_Code";
inline constexpr const char* kTextCodeTab = "Text_Code";
inline constexpr const char* kDecodeTab = "Decode";

inline constexpr const char* kBrowse = "浏览...";
inline constexpr const char* kSelectFolder = "Select Folder";
inline constexpr const char* kLoadModule = "载入模组";
inline constexpr const char* kOutputAsSource = "输出为源代码";
inline constexpr const char* kDecompileAll = "反编译全部";
inline constexpr const char* kCopyFileForm = "复制为模组文件格式";
// Passed to snprintf as the format with one int32_t, so a translation must keep exactly one %d and
// double any other percent sign. FormatCount cuts the result at 255 bytes.
inline constexpr const char* kFileFormCopied = "已复制到剪贴板(模组文件格式,数目在前): %d 个操作";
// The label before the first conversion, and again once an edit or a module load clears an error.
inline constexpr const char* kLineCountStart = "代码行数: ";
// Same one-%d rule as kFileFormCopied: 12 operations give "Number of lines: 12 ".
inline constexpr const char* kLineCountFormat = "Number of lines: %d ";

// Used twice by a failed load: as the prompt's text and as the first line of the reason the Decode
// page is disabled.
inline constexpr const char* kLoadFailed = "读取失败!";
inline constexpr const char* kLoadDone = "读取完成!";
inline constexpr const char* kOutputDone = "Done.";
inline constexpr const char* kOutputFailed = "Failed to create file.";
inline constexpr const char* kLoadFirst = "请先在上方填写模组文件夹并点击“载入模组”,然后才能输出源代码。";

inline constexpr const char* kModuleSystemLabel = "模组系统:";
// The closing line break belongs to the text, because the failure's description is appended
// straight after it.
inline constexpr const char* kModuleSystemReadFailed = "模组系统读取失败!\r\n";

inline constexpr const char* kOk = "确定";
// The window's own buttons at the bottom right.
inline constexpr const char* kWindowOk = "OK";
inline constexpr const char* kWindowCancel = "Cancel";
inline constexpr const char* kOpenFolder = "打开文件夹";
// %1 the module-system folder, %2 how many files of it are replaced.
inline constexpr const char* kWriteIntoModuleSystem =
    "把源代码写入模组系统文件夹?\r\n%1\r\n其中已有的 %2 个文件将被替换(改动过的文件先保存为 .bak)。";
inline constexpr const char* kIntoModuleSystem = "写入模组系统文件夹";
// The declining answer to kWriteIntoModuleSystem, yet not a cancel: the files are still written,
// to the other folder.
inline constexpr const char* kIntoSourceRes = "写入 source_res";
inline constexpr const char* kCloseQuestion = "代码页中有尚未转换的文本,关闭窗口会丢失它们。仍要关闭吗?";
inline constexpr const char* kClose = "关闭";
inline constexpr const char* kKeepOpen = "取消";

inline constexpr const char* kFindLabel = "查找:";
inline constexpr const char* kGoToLineLabel = "转到行:";
inline constexpr const char* kNotFound = "未找到";
inline constexpr const char* kNoSuchLine = "没有这一行";
inline constexpr const char* kJumpHint = "F8 或单击: 转到出错的行";

inline constexpr const char* kVariablesLabel = "您可使用以下变量:";
inline constexpr const char* kOutputListing = "输出到文本窗口";

inline constexpr const char* kRecordsLabel = "记录:";
inline constexpr const char* kRecordsHint = "双击或回车: 在 Module_System_Code 页打开这一块";
inline constexpr const char* kWriteBack = "写回模组";
inline constexpr const char* kCancel = "取消";
// %1 the block's address, %2 its file's name, %3 the file's path.
inline constexpr const char* kWriteBackQuestion = "把 %1 写回模组文件 %2?\r\n%3\r\n旧文件保存为 %2.bak。";
// %1 the block's address, %2 its file's name.
inline constexpr const char* kOpenBlock = "%1 (%2)";

}  // namespace zce::texts
