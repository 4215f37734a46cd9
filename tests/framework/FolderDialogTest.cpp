// The folder chooser: in Portuguese, and creating the folder the user types
// after asking.
#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>
#include <fstream>

#include "FolderDialog.h"
#include "FrameworkFixture.h"

namespace frameworktest {
namespace {

// Every text the chooser shows: captions, labels, tips and column titles.
QStringList TextsOf(QFileDialog& chooser) {
    // findChildren searches the whole tree under the chooser, so hidden widgets count as well.
    // Column titles belong to the model behind each tree view and are asked for there.
    QStringList texts;
    for (const QAbstractButton* button : chooser.findChildren<QAbstractButton*>())
        texts << button->text() << button->toolTip();
    for (const QLabel* label : chooser.findChildren<QLabel*>()) texts << label->text();
    for (const QTreeView* view : chooser.findChildren<QTreeView*>())
        for (int column = 0; column < view->model()->columnCount(); ++column)
            texts << view->model()->headerData(column, Qt::Horizontal).toString();
    texts.removeAll(QString());
    return texts;
}

class FolderDialogTest : public ::testing::Test {
protected:
    // The chooser remembers its folders in the user's Qt settings: here, in the test's folder.
    void SetUp() override {
        // QSettings has no way to ask for the path in force, so the standard configuration folder
        // is noted here for TearDown to put back.
        userSettings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(dir.File("config").string()));
        framework::SetDialogs(&dialogs);
    }
    void TearDown() override {
        // The dialogs object dies with the test, so the framework must let go of its address
        // first.
        framework::SetDialogs(nullptr);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userSettings);
    }
    QString userSettings;
    testsupport::TempDir dir;
    ScriptedDialogs dialogs;
};

TEST_F(FolderDialogTest, SpeaksPortuguese) {
    WhenShown([&] {
        // ChooseFolderDialog hands out no pointer to its window, so the steps, which run while it
        // is open, find it as the active modal widget.
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowTitle(), "Pasta dos arquivos da integração");
        EXPECT_EQ(chooser->directory().absolutePath().toStdString(), dir.Path().string());
        const QStringList texts = TextsOf(*chooser);
        for (const char* portuguese : {"&Escolher", "&Cancelar", "Examinar:", "Pasta:", "Nome", "Voltar"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(portuguese))) << portuguese << "\n"
                                                                       << texts.join(" | ").toStdString();
        // Whole texts are compared, so "&Cancelar" does not count as "&Cancel", and a caption
        // needs listing both with and without its ampersand to be caught in either form.
        for (const char* english : {"&Choose", "Cancel", "&Cancel", "Look in:", "Directory:", "Back", "Forward",
                                    "Parent Directory", "Create New Folder", "List View", "Detail View", "Name", "Size",
                                    "Type", "Date Modified", "Files of type:"})
            EXPECT_FALSE(texts.contains(QString::fromUtf8(english))) << english;
        QTest::keyClick(chooser, Qt::Key_Escape);
    });
    EXPECT_EQ(framework::ChooseFolderDialog("Pasta dos arquivos da integração", dir.Path().string()), std::nullopt);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// The kind and the date of each folder listed: Portuguese whatever the
// system's language (the test's runs with C.UTF-8, which Qt shows in English).
TEST_F(FolderDialogTest, ListsKindAndDateInPortuguese) {
    std::filesystem::create_directory(dir.File("sub"));
    const QDateTime modified = QFileInfo(QString::fromStdString(dir.File("sub").string())).lastModified();
    // Filled in while the chooser is open and compared after it has closed. If "sub" is not listed
    // they stay empty and the checks fail.
    QString kind, date;
    WhenShown([&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        // The name is the one Qt gives the detail view inside its own file dialog; the lookup
        // depends on it, as well as on the dialog being Qt's and not the system's.
        auto* details = chooser->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        const QAbstractItemModel& list = *details->model();
        // Rows are counted under the folder on show; the model's top level would be the file
        // system's root instead.
        const QModelIndex root = details->rootIndex();
        // The folder is read in the background.
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.rowCount(root) > 0; }));
        for (int row = 0; row < list.rowCount(root); ++row)
            if (list.index(row, 0, root).data().toString() == QStringLiteral("sub")) {
                // Columns 0, 2 and 3 of Qt's file model are name, kind and date; column 1 is the
                // size, which is not checked.
                kind = list.index(row, 2, root).data().toString();
                date = list.index(row, 3, root).data().toString();
            }
        QTest::keyClick(chooser, Qt::Key_Escape);
    });
    framework::ChooseFolderDialog("Pasta dos arquivos da integração", dir.Path().string());
    EXPECT_EQ(kind.toStdString(), "Pasta");
    EXPECT_EQ(date.toStdString(), modified.toString(QStringLiteral("dd/MM/yyyy HH:mm")).toStdString());
}

TEST_F(FolderDialogTest, CreatesTheFolderTypedAfterAsking) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // chooser opens. The last two cases use it, one as a parent folder and one as the choice
    // itself.
    std::ofstream(dir.File("arquivo.txt")) << "não é pasta";
    struct Case {
        const char* name;
        std::string start;  // the folder the chooser is opened on
        const char* typed;  // in its name box; empty: what the chooser put there
        std::vector<int> answers;
        std::vector<std::string> asked;  // the boxes shown, in order
        bool chosen;
    };
    const std::string base = dir.Path().string();
    const std::string nova = base + "/nova/sub";
    const std::string ask = "A pasta " + nova + " não existe. Deseja criá-la?";
    // The order counts: the first case creates nova/sub, so by the second case nova exists and
    // only the last part of its path, sub2, is missing.
    const std::vector<Case> cases = {
        {"typed, declined first, then created",
         base,
         "nova/sub",
         {framework::mrNo, framework::mrYes},
         {ask, ask},
         true},
        {"a missing folder to start at: typed in for the user",
         nova + "2",
         "",
         {framework::mrYes},
         {"A pasta " + nova + "2 não existe. Deseja criá-la?"},
         true},
        {"under a file: the system's reason, in Portuguese",
         base + "/arquivo.txt/sub",
         "",
         {framework::mrYes},
         {"A pasta " + base + "/arquivo.txt/sub não existe. Deseja criá-la?",
          "Não foi possível criar a pasta " + base + "/arquivo.txt/sub: Não é uma pasta"},
         false},
        {"a file is no folder", base, "arquivo.txt", {}, {base + "/arquivo.txt é um arquivo, não uma pasta."}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.boxes.clear();
        dialogs.answers.assign(c.answers.begin(), c.answers.end());
        std::filesystem::path expected;
        WhenShown([&] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            if (*c.typed) {
                name->setFocus();
                QTest::keyClicks(name, QString::fromUtf8(c.typed));
            }
            // Taken before Enter is pressed, from what the user sees: with the chooser in base and
            // "nova/sub" in the box it is base/nova/sub.
            expected = (chooser->directory().absolutePath() + u'/' + name->text()).toStdString();
            // Enter as many times as the user is asked, and once more when every answer is no.
            for (std::size_t press = 0; press < std::max<std::size_t>(c.answers.size(), 1) && chooser->isVisible();
                 ++press)
                QTest::keyClick(name, Qt::Key_Return);
            // The loop above pressed Enter twice in the first case, for No and then Yes, and once
            // in the last, where no answer is scripted but the box about the file still has to
            // appear. Only a case that ends without a folder leaves the chooser open.
            EXPECT_EQ(chooser->isVisible(), !c.chosen);
            // A refused name leaves the chooser open, and Escape is then what lets the call below
            // return.
            if (chooser->isVisible()) QTest::keyClick(name, Qt::Key_Escape);
        });
        const auto chosen = framework::ChooseFolderDialog("Pasta dos arquivos da integração", c.start);
        std::vector<std::string> asked;
        for (const auto& box : dialogs.boxes) asked.push_back(box.text);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(chosen.has_value(), c.chosen);
        if (c.chosen) {
            EXPECT_EQ(*chosen, expected.string());
            EXPECT_TRUE(std::filesystem::is_directory(expected));
        }
    }
}

}  // namespace
}  // namespace frameworktest
