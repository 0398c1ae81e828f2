// The folder picker of the browse command, with its history of chosen folders.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace zce {

class FolderPicker {
 public:
  virtual ~FolderPicker() = default;
  // The chosen folder, or nothing when the user cancelled. The window
  // remembers it.
  virtual std::optional<QString> PickFolder(QWidget* parent, const QString& start_folder) = 0;
};

// Folders chosen before, most recent first, from the application's settings.
QStringList FolderHistory();
void SetFolderHistory(const QStringList& folders);
void RememberFolder(const QString& folder);

// A dialog that shows folders only, titled "Select Folder", with the history.
std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* parent, const QString& start_folder);

class FileDialogFolderPicker : public FolderPicker {
 public:
  std::optional<QString> PickFolder(QWidget* parent, const QString& start_folder) override;
};

}  // namespace zce
