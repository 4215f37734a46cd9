// The single form: its one button, its menu with "&Sair" on Ctrl+F4, and the
// filter-bar items that only a filter bar brings.
#include <QApplication>
#include <QTest>

#include "BarraFiltro.h"
#include "C_Single_FormXE.h"
#include "FrameworkFixture.h"

namespace frameworktest {
namespace {

using framework::CreateForm;
using framework::TCF_Single_FormXE;

// Drives the form through its modal loop as a user would: CreateForm builds a dialog, WhenShown
// takes the keys and clicks to send, and ShowModal runs the dialog until it closes. WhenShown has
// to be called before ShowModal, and its script must end by closing the dialog, or the test would
// hang there. Two local subclasses count what reaches them, one by overriding the click of B_Sair,
// the other through the handlers of a filter bar's buttons.
class SingleFormTest : public FrameworkTest {};

// A dialog that relabels B_Sair and takes its click over, as the period
// dialog does with "&Gerar".
class DialogoGerar : public TCF_Single_FormXE {
public:
    DialogoGerar() {
        setWindowTitle(QStringLiteral("Período"));
        B_Sair->setText(QStringLiteral("&Gerar"));
    }
    // The base handler is not called, so a click is counted and the dialog stays open.
    void B_SairClick(QObject* /*Sender*/) override { ++generations; }
    int generations = 0;
};

// A dialog with a filter bar.
class DialogoComFiltro : public TCF_Single_FormXE {
public:
    DialogoComFiltro() {
        // Nothing here touches the menu items, so finding them visible later shows that the bar's
        // presence alone brings them.
        auto* bar = new framework::TBarraFiltro(ClientArea);
        bar->btnLocalizar->OnClick = [this](QObject*) { ++searches; };
        bar->btnLimparFiltro->OnClick = [this](QObject*) { ++clears; };
    }
    int searches = 0;
    int clears = 0;
};

TEST_F(SingleFormTest, LayoutButtonAndMenu) {
    auto dialog = CreateForm<TCF_Single_FormXE>();
    EXPECT_EQ(dialog->windowTitle().toStdString(), "<coloque um título aqui>");
    EXPECT_EQ(dialog->B_Sair->text().toStdString(), "&Sair");
    EXPECT_EQ(dialog->B_Sair->toolTip().toStdString(), "Fechar a janela");
    EXPECT_EQ(dialog->size(), QSize(615, 335));
    QStringList menu;
    // Flattening the menu into one string checks the order, texts, shortcuts and separator in a
    // single comparison.
    for (const QAction* item : dialog->Main_PopupMenu->actions())
        menu << (item->isSeparator() ? QStringLiteral("-") : item->text() + " " + item->shortcut().toString());
    EXPECT_EQ(menu.join(QStringLiteral(", ")).toStdString(), "Localizar F9, Limpar Filtro F10, -, &Sair Ctrl+F4");
    EXPECT_FALSE(dialog->Localizar->isVisible());  // no filter bar: only "&Sair" is offered
    EXPECT_FALSE(dialog->LimparFiltro->isVisible());
    EXPECT_FALSE(dialog->LocalizaFiltro());
}

TEST_F(SingleFormTest, KeysOfTheMenu) {
    struct Case {
        const char* name;
        QKeyCombination key;
        bool closes;
    };
    const Case cases[] = {
        {"F9 without a filter bar does nothing", Qt::Key_F9, false},
        {"F10 without a filter bar does nothing", Qt::Key_F10, false},
        {"Ctrl+F4 clicks the base Sair, which closes", Qt::CTRL | Qt::Key_F4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = CreateForm<TCF_Single_FormXE>();
        bool openAfterKey = false;
        WhenShown([&] {
            QTest::keyClick(dialog.get(), c.key.key(), c.key.keyboardModifiers());
            // Read inside the script, because once ShowModal has returned the dialog is closed in
            // every case.
            openAfterKey = dialog->isVisible();
            // F9 and F10 leave the dialog open, so B_Sair has to end the modal loop; after Ctrl+F4
            // it is already closed.
            if (openAfterKey) QTest::mouseClick(dialog->B_Sair, Qt::LeftButton);
        });
        dialog->ShowModal();
        EXPECT_EQ(openAfterKey, !c.closes);
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

TEST_F(SingleFormTest, SairOfTheMenuRunsTheDialogsOwnAction) {
    auto dialog = CreateForm<DialogoGerar>();
    WhenShown([&] {
        QTest::keyClick(dialog.get(), Qt::Key_F4, Qt::ControlModifier);
        // Second of three routes to the same override, after the shortcut and before the button,
        // hence the 3 generations expected at the end.
        dialog->Sair1->trigger();  // "&Sair" chosen in the menu
        QTest::mouseClick(dialog->B_Sair, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());  // none of them closes: the action is the dialog's
        // The qualified name bypasses the override and runs the base handler, the one way left to
        // close this dialog.
        dialog->TCF_Single_FormXE::B_SairClick(dialog.get());
    });
    dialog->ShowModal();
    EXPECT_EQ(dialog->generations, 3);
}

TEST_F(SingleFormTest, FilterBarBringsItsTwoItems) {
    auto dialog = CreateForm<DialogoComFiltro>();
    EXPECT_TRUE(dialog->Localizar->isVisible());
    EXPECT_TRUE(dialog->LimparFiltro->isVisible());
    WhenShown([&] {
        QTest::keyClick(dialog.get(), Qt::Key_F9);
        QTest::keyClick(dialog.get(), Qt::Key_F10);
        // F10 goes twice and F9 once, so handlers wired to the wrong item would show as swapped
        // counts.
        QTest::keyClick(dialog.get(), Qt::Key_F10);
        QTest::mouseClick(dialog->B_Sair, Qt::LeftButton);
    });
    dialog->ShowModal();
    EXPECT_EQ(dialog->searches, 1);
    EXPECT_EQ(dialog->clears, 2);
}

}  // namespace
}  // namespace frameworktest
