#include "QtPortuguese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace framework {

void UseQtPortuguese() {
    QCoreApplication* application = QCoreApplication::instance();
    // Once per application: the translator lives and goes with it.
    static const char* const kInstalled = "framework.qtPortugues";
    if (!application || application->property(kInstalled).toBool()) return;
    application->setProperty(kInstalled, true);
    auto* translator = new QTranslator(application);
    if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;  // without them, the texts the screens set themselves are still Portuguese
}

}  // namespace framework
