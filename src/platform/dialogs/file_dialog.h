#pragma once

#include "platform/dialogs/dialog_host.h"

#include <string>

namespace velmora {

// A file dialog as a form holds it: its settings and the name it remembers live here, between
// uses; showing it is the DialogHost's business.
class FileDialog {
public:
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    [[nodiscard]] const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    // Description and pattern pairs: "Bitmaps (*.bmp)|*.bmp".
    [[nodiscard]] const std::string& filter() const { return filter_; }
    void setFilter(std::string filter) { filter_ = std::move(filter); }

    // Drops one trailing "\" unless the text is at most one character long or the "\" follows a
    // ":", so "C:\pics\" becomes "C:\pics" while a drive's root "C:\" keeps its backslash. Only
    // the backslash counts: a folder name ending in "/" goes through the settings file unchanged.
    [[nodiscard]] const std::string& initialDir() const { return initialDir_; }
    void setInitialDir(std::string initialDir);

    // Where the dialog opens while initialDir is empty; not stored anywhere.
    [[nodiscard]] const std::string& startFolder() const { return startFolder_; }
    void setStartFolder(std::string folder) { startFolder_ = std::move(folder); }

    // The last choice, remembered from one use to the next; after a choice the full path.
    [[nodiscard]] const std::string& fileName() const { return fileName_; }
    void setFileName(std::string fileName) { fileName_ = std::move(fileName); }

    // Shows the dialog and waits for the user. True on a choice, which fileName() then holds;
    // false when the dialog was cancelled or closed, leaving fileName() as it was.
    bool Execute();

protected:
    enum class Kind { Open, Save };
    FileDialog(DialogHost& host, Kind kind) : host_(host), kind_(kind) {}
    ~FileDialog() = default;

private:
    DialogHost& host_;
    Kind kind_;
    std::string title_;
    std::string filter_;
    std::string initialDir_;
    std::string startFolder_;
    std::string fileName_;
};

// The file-open dialog with a picture preview beside the file list.
class OpenPictureDialog : public FileDialog {
public:
    explicit OpenPictureDialog(DialogHost& host) : FileDialog(host, Kind::Open) {}
};

// The file-save dialog with the same preview. It never asks before an existing file is chosen
// and adds no extension to a typed name.
class SavePictureDialog : public FileDialog {
public:
    explicit SavePictureDialog(DialogHost& host) : FileDialog(host, Kind::Save) {}
};

} // namespace velmora
