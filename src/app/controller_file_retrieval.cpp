/*
 * The fetch page's option group chooses between the whole client and one file; the chooser button
 * lists the server's client files and fills the remote and local fields from the chosen entry, and
 * the fetch button asks for confirmation and then dispatches to FetchWholeClient or
 * FetchSingleFile. Both fetch paths check every local name with IsSafeClientFileName before
 * writing under ToolFolder, and report success with a message box and a finished-task line. Every
 * request goes through client_socket_.RequestCodedParamList with one code per kind of request.
 */
#include "app/app_texts.h"
#include "app/client_file_names.h"
#include "app/maintenance_controller.h"
#include "base/exception.h"
#include "base/gbk_path.h"
#include "base/text.h"
#include "params/param_list.h"

// Client file retrieval on the fetch page: the whole client, or one file chosen from the server's
// list.

namespace px3 {

namespace {

// Request codes for the chooser's file list, the whole client and one named file, in that order.
constexpr int32_t kClientFileList = 7000;
constexpr int32_t kWholeClient = 5200;
constexpr int32_t kOneClientFile = 5202;

// The ChosenOption value for the whole client; any other value means one file.
constexpr int kOptionWholeClient = 0;

[[noreturn]] void RefuseName(std::string_view name) {
    throw Exception(std::string(texts::kUnsafeNameBefore) + std::string(name) +
                    texts::kUnsafeNameAfter);
}

std::string_view BytesOf(const TParamItem& item) {
    // A null item reads as no bytes, so it is saved as an empty file rather than failing.
    return item.IsNull() ? std::string_view() : std::string_view(item.RawValue());
}

}  // namespace

void MaintenanceController::rgChooseClick() {
    if (view_.ChosenOption() == kOptionWholeClient) {
        // Clearing the four fields keeps a single-file choice from staying on screen while the
        // whole client is chosen.
        for (const Control control : {Control::edtRemotePath, Control::beRemoteFileName,
                                      Control::edtLocalPath, Control::edtLocalFileName}) {
            view_.SetText(control, "");
        }
    }
}

void MaintenanceController::beRemoteFileNameButtonClick() {
    if (view_.ChosenOption() == kOptionWholeClient) {
        throw Exception(texts::kWholeClientNeedsNoFile);
    }
    // An empty request list is sent; each reply item's AsString text becomes one chooser entry.
    const TParamList request;
    const std::unique_ptr<TParamList> names =
        client_socket_.RequestCodedParamList(kClientFileList, &request);
    if (names == nullptr) {
        throw Exception(texts::kNoClientFilesForList);
    }
    std::vector<std::string> entries;
    for (int32_t i = 0; i < names->Count(); ++i) {
        entries.push_back(names->Items(i).AsString());
    }
    view_.SetChooserEntries(entries);
    if (!view_.ShowChooser()) {
        return;
    }
    // E.g. "Data\sub\a.txt" gives folder "Data" and file "sub\a.txt"; the same pair fills both the
    // remote and the local fields, which stay editable before fetching.
    const ChosenFile chosen = SplitChosenEntry(view_.ChosenEntry());
    view_.SetText(Control::edtRemotePath, chosen.folder);
    view_.SetText(Control::beRemoteFileName, chosen.fileName);
    view_.SetText(Control::edtLocalPath, chosen.folder);
    view_.SetText(Control::edtLocalFileName, chosen.fileName);
}

void MaintenanceController::btnGetRomoteFileClick() {
    if (!client_socket_.Active()) {
        throw Exception(texts::kNotConnected);
    }
    if (view_.ShowMessageBox(texts::kConfirmFetch, texts::kCaptionSystemNotice,
                             MessageIcon::Question, MessageButtons::YesNo) != MessageResult::Yes) {
        return;
    }
    // The option is read again here, so it alone decides what is fetched, whatever the fields
    // hold.
    if (view_.ChosenOption() == kOptionWholeClient) {
        FetchWholeClient();
    } else {
        FetchSingleFile();
    }
}

void MaintenanceController::FetchWholeClient() {
    const TParamList request;
    const std::unique_ptr<TParamList> files =
        client_socket_.RequestCodedParamList(kWholeClient, &request);
    if (files == nullptr) {
        throw Exception(texts::kNoClientFiles);
    }
    // Every name is checked before the first file is written: a reply naming anything outside
    // the tool's folder writes nothing at all.
    for (int32_t i = 0; i < files->Count(); ++i) {
        if (!IsSafeClientFileName(files->Items(i).Name())) {
            RefuseName(files->Items(i).Name());
        }
    }
    const std::string folder = ToolFolder();
    // Each reply item's name is appended as it stands to ToolFolder(), and its value becomes the
    // file's contents.
    for (int32_t i = 0; i < files->Count(); ++i) {
        SaveClientFile(folder + files->Items(i).Name(), BytesOf(files->Items(i)));
    }
    view_.ShowMessageBox(texts::kWholeClientFetched, texts::kCaptionSystemNotice,
                         MessageIcon::Information, MessageButtons::Ok);
    AddFinishedTask(texts::kTaskFetched);
}

void MaintenanceController::FetchSingleFile() {
    const std::string remoteFolder = view_.Text(Control::edtRemotePath);
    const std::string remoteName = view_.Text(Control::beRemoteFileName);
    const std::string localFolder = view_.Text(Control::edtLocalPath);
    const std::string localName = view_.Text(Control::edtLocalFileName);
    // E.g. folder "Data" and name "a.txt" give "Data\a.txt"; an empty folder leaves just the name.
    // Only the local path is checked for safety; the remote one is sent as typed.
    const std::string remotePath =
        remoteFolder.empty() ? remoteName : remoteFolder + "\\" + remoteName;
    const std::string localRelative =
        (localFolder.empty() ? std::string() : localFolder + "\\") + localName;

    if (remoteName.empty()) {
        view_.ShowMessageBox(texts::kChooseFileFirst, texts::kCaptionWarning,
                             MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    // A local name of only blanks is refused here, while the remote name is only tested for being
    // empty.
    if (Trim(localName).empty()) {
        view_.ShowMessageBox(texts::kLocalNameEmpty, texts::kCaptionWarning,
                             MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    // Folder and name are checked together, so "..\x" in either field is refused before any folder
    // is created.
    if (!IsSafeClientFileName(localRelative)) {
        RefuseName(localRelative);
    }
    const std::string localPath = ToolFolder() + localRelative;
    // A folder is created only when one was typed and it does not exist yet.
    if (!localFolder.empty() && !services_.files.FolderExists(ToolFolder() + localFolder)) {
        services_.files.CreateFolder(ToolFolder() + localFolder);
    }
    if (services_.files.FileExists(localPath) &&
        view_.ShowMessageBox(texts::kOverwriteLocal, texts::kCaptionAttention,
                             MessageIcon::Exclamation,
                             MessageButtons::YesNo) != MessageResult::Yes) {
        return;
    }
    TParamList request;
    request.FastAdd("FileName", Variant(remotePath));
    const std::unique_ptr<TParamList> reply =
        client_socket_.RequestCodedParamList(kOneClientFile, &request);
    // A missing reply, no items or a zero-length first item all count as the file being absent, so
    // an empty remote file is never saved.
    if (reply == nullptr || reply->Count() == 0 || reply->Items(0).DataLength() == 0) {
        throw Exception(texts::kRemoteFileMissing);
    }
    services_.files.SaveFile(localPath, BytesOf(reply->Items(0)));
    // The message names only the local file name, without its folder.
    view_.ShowMessageBox(texts::kFileFetchedAs + localName, texts::kCaptionInformation,
                         MessageIcon::Information, MessageButtons::Ok);
    AddFinishedTask(texts::kTaskFetched);
}

void MaintenanceController::SaveClientFile(const std::string& localPath, std::string_view bytes) {
    // One trailing character of the folder part is dropped before the existence check and
    // creation; the empty check keeps remove_suffix from running on an empty view.
    std::string_view folder = FolderPartOf(localPath);
    folder.remove_suffix(folder.empty() ? 0 : 1);
    if (!folder.empty() && !services_.files.FolderExists(std::string(folder))) {
        services_.files.CreateFolder(std::string(folder));
    }
    services_.files.SaveFile(localPath, bytes);
}

}  // namespace px3
