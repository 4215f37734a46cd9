/*
 * Lets the user pick a folder in a Qt dialog with Portuguese texts. ChooseFolderDialog splits the
 * starting path into the part that exists and the rest, then runs FolderDialog, whose accept stays
 * open when the choice is a file or when OfferToCreateFolder answers false for a missing folder.
 * PortugueseColumns sits over the file model and rewrites the displayed text of two columns.
 * Questions and warnings go through MessageDlg, so replaced dialogs answer them too.
 */
#include "FolderDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <filesystem>

#include "Dialogs.h"
#include "QtPortuguese.h"
#include "SystemErrorText.h"

namespace framework {

namespace {

// The kind and the date of each entry in the module's language whatever the
// system's (Qt takes both from the system's locale and MIME names).
class PortugueseColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Icons, alignment and other roles pass through untouched, as does any source that is not
        // a QFileSystemModel, whose isDir and lastModified are needed below.
        if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
            case kTypeColumn: return files->isDir(source) ? QStringLiteral("Pasta") : QStringLiteral("Arquivo");
            case kDateColumn:
                return QLocale(QLocale::Portuguese, QLocale::Brazil)
                    .toString(files->lastModified(source), QStringLiteral("dd/MM/yyyy HH:mm"));
            default: return QIdentityProxyModel::data(index, role);
        }
    }

private:
    // QFileSystemModel's columns: name, size, kind, date modified.
    static constexpr int kTypeColumn = 2;
    static constexpr int kDateColumn = 3;
};

class FolderDialog final : public QFileDialog {
public:
    FolderDialog(QWidget* parent, const QString& caption) : QFileDialog(parent, caption) {
        setObjectName(QStringLiteral("EscolhePasta"));
        // The proxy model, and the tree view looked up below, belong to Qt's own widget dialog; a
        // native one would use neither.
        setOption(QFileDialog::DontUseNativeDialog);
        setOption(QFileDialog::ShowDirsOnly);
        setFileMode(QFileDialog::Directory);
        // The texts that matter most, whatever translations the system has.
        setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
        setLabelText(QFileDialog::FileName, QStringLiteral("Pasta:"));
        setLabelText(QFileDialog::FileType, QStringLiteral("Mostrar:"));
        setLabelText(QFileDialog::Accept, QStringLiteral("&Escolher"));
        setLabelText(QFileDialog::Reject, QStringLiteral("&Cancelar"));
        setProxyModel(new PortugueseColumns(this));
        // Room for the long Portuguese column titles ("Data de modificação").
        resize(sizeHint().expandedTo(QSize(760, 460)));
        if (auto* details = findChild<QTreeView*>(QStringLiteral("treeView")))
            details->header()->setStretchLastSection(true);
    }

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty()) {
            const QFileInfo folder(chosen.first());
            // Returning without the base accept keeps the dialog open, so the user can correct the
            // choice or cancel.
            if (!folder.exists() && !OfferToCreateFolder(folder.absoluteFilePath().toStdString())) return;
            if (folder.exists() && !folder.isDir()) {
                MessageDlg(folder.absoluteFilePath().toStdString() + " é um arquivo, não uma pasta.",
                           MessageStyle::Warning, MessageButtons::OK);
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

bool OfferToCreateFolder(const std::string& folder) {
    if (MessageDlg("A pasta " + folder + " não existe. Deseja criá-la?", MessageStyle::Confirmation,
                   MessageButtons::YesNo) != mrYes)
        return false;
    std::error_code error;
    // The error_code overload reports a failure here instead of throwing into the dialog's event
    // handling. A folder created meanwhile by another program is not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        MessageDlg("Não foi possível criar a pasta " + folder + ": " + data::SystemErrorText(error),
                   MessageStyle::Error, MessageButtons::OK);
        return false;
    }
    return true;
}

std::optional<std::string> ChooseFolderDialog(const std::string& caption, const std::string& folder) {
    UseQtPortuguese();  // before the dialog takes its texts
    FolderDialog dialog(QApplication::activeWindow(), QString::fromStdString(caption));
    // The nearest folder that exists; what is missing below it is typed in.
    QString start = QDir::cleanPath(QString::fromStdString(folder));
    QString missing;
    // Moves names from the end of start to missing: for /dados/2024/maio with only /dados present,
    // missing becomes maio, then 2024/maio, and start ends as /dados. An empty path skips the loop
    // and leaves the dialog in its own starting directory.
    while (!start.isEmpty() && !QFileInfo(start).isDir()) {
        const QFileInfo step(start);
        // A root has no file name and is its own parent, so without this a drive that is not there
        // would loop forever.
        if (step.fileName().isEmpty()) break;
        missing = missing.isEmpty() ? step.fileName() : step.fileName() + QLatin1Char('/') + missing;
        start = step.path();
    }
    if (QFileInfo(start).isDir()) dialog.setDirectory(start);
    if (!missing.isEmpty()) dialog.selectFile(missing);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QDir::cleanPath(dialog.selectedFiles().first()).toStdString();
}

}  // namespace framework
