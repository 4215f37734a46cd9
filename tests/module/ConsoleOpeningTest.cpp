// The console's opening over the base form: the clock check of the modal
// opening, the non-modal console kept until the module is finalised.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <stdexcept>

#include "ConsoleOpening.h"
#include "FrameworkFixture.h"
#include "Value.h"

namespace {

// A console's opening with the session connected and the dialogs answered by script.
class ConsoleOpeningTest : public frameworktest::FrameworkTest {};

const std::string kAviso = "Data/hora do servidor é muito diferente do computador local.";

std::unique_ptr<framework::TCF_Global_FormXE> NewConsole() {
    auto console = framework::CreateForm<framework::TCF_Global_FormXE>();
    console->setWindowTitle(QStringLiteral("Console"));
    return console;
}

// Opens a console modally with the given clocks; whether it was shown. The
// console is closed as soon as it shows; a refused one leaves the check to
// the events processed after the call.
bool OpensModally(const module::Clocks& clocks) {
    auto console = NewConsole();
    QPointer<framework::TCF_Global_FormXE> watched = console.get();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal) return;
        shown = modal == watched;
        modal->close();
    });
    module::KeptConsoles kept;
    module::ExibeConsole(std::move(console), true, kept, clocks);
    QApplication::processEvents();
    EXPECT_TRUE(watched.isNull()) << "o console modal não foi liberado";
    return shown;
}

TEST_F(ConsoleOpeningTest, ModalOpeningComparesTheClocks) {
    const double nine = data::EncodeDateTime(2024, 6, 3, 9, 0, 0);
    const double ten = data::EncodeDateTime(2024, 6, 3, 10, 0, 0);
    struct Case {
        const char* why;
        double server, local;
        bool opens;
    };
    const Case cases[] = {
        {"the same time", nine, nine, true},
        {"server exactly 3 hours ahead", data::EncodeDateTime(2024, 6, 3, 12, 0, 0), nine, true},
        {"server exactly 3 hours behind", nine, data::EncodeDateTime(2024, 6, 3, 12, 0, 0), true},
        {"exactly 3 hours, at hours that are no binary fraction", data::EncodeDateTime(2024, 6, 3, 13, 0, 0), ten,
         true},
        {"exactly 3 hours across midnight", data::EncodeDateTime(2024, 6, 4, 1, 0, 0),
         data::EncodeDateTime(2024, 6, 3, 22, 0, 0), true},
        {"server 3 hours and 1 second ahead", data::EncodeDateTime(2024, 6, 3, 12, 0, 1), nine, false},
        {"server 3 hours and 1 second behind", nine, data::EncodeDateTime(2024, 6, 3, 12, 0, 1), false},
        {"server a day ahead", nine + 1, nine, false},
    };
    for (const auto& c : cases) {
        dialogs.boxes.clear();
        const bool opened = OpensModally({[&] { return c.server; }, [&] { return c.local; }});
        EXPECT_EQ(opened, c.opens) << c.why;
        if (c.opens) {
            EXPECT_TRUE(dialogs.boxes.empty()) << c.why;
        } else {
            ASSERT_EQ(dialogs.boxes.size(), 1u) << c.why;
            EXPECT_EQ(dialogs.boxes[0].text, kAviso) << c.why;
            EXPECT_EQ(dialogs.boxes[0].style, framework::MessageStyle::Warning) << c.why;
            EXPECT_EQ(dialogs.boxes[0].buttons, framework::MessageButtons::OK) << c.why;
        }
    }
}

TEST_F(ConsoleOpeningTest, ModalOpeningOnTheSessionClocks) {
    // The embedded database's clock is this computer's: the console opens.
    EXPECT_TRUE(OpensModally(module::SystemClocks()));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ConsoleOpeningTest, NonModalOpeningKeepsTheConsoleUntilReleased) {
    std::vector<std::string> reads;
    const double nine = data::EncodeDateTime(2024, 6, 3, 9, 0, 0);
    const module::Clocks dayApart{[&] {
                                      reads.push_back("servidor");
                                      return nine + 1;
                                  },
                                  [&] {
                                      reads.push_back("local");
                                      return nine;
                                  }};
    auto console = NewConsole();
    QPointer<framework::TCF_Global_FormXE> watched = console.get();
    module::KeptConsoles kept;
    {
        const frameworktest::NoDialogShown noBox;
        module::ExibeConsole(std::move(console), false, kept, dayApart);
        QApplication::processEvents();
    }
    EXPECT_EQ(reads, (std::vector<std::string>{"servidor", "local"}));
    EXPECT_TRUE(dialogs.boxes.empty());
    ASSERT_FALSE(watched.isNull());
    EXPECT_TRUE(watched->isVisible());
    EXPECT_FALSE(watched->isModal());
    // closed by the user, it is only hidden
    watched->close();
    ASSERT_FALSE(watched.isNull());
    EXPECT_FALSE(watched->isVisible());
    kept.Release();
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ConsoleOpeningTest, AFailingServerClockShowsNothing) {
    for (const bool modal : {true, false}) {
        auto console = NewConsole();
        QPointer<framework::TCF_Global_FormXE> watched = console.get();
        module::KeptConsoles kept;  // outlives the check below: a console kept would still be there
        bool localRead = false;
        const module::Clocks failing{[]() -> double { throw std::runtime_error("ORA-03114: sem conexão"); },
                                     [&] {
                                         localRead = true;
                                         return 0.0;
                                     }};
        const frameworktest::NoDialogShown noDialog;
        EXPECT_THROW(
            {
                try {
                    module::ExibeConsole(std::move(console), modal, kept, failing);
                } catch (const std::runtime_error& error) {
                    EXPECT_STREQ(error.what(), "ORA-03114: sem conexão");
                    throw;
                }
            },
            std::runtime_error)
            << modal;
        EXPECT_FALSE(localRead) << modal;
        EXPECT_TRUE(watched.isNull()) << "o console não mostrado foi liberado, modal " << modal;
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

}  // namespace
