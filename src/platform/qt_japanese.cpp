/*
 * Installs Qt's own Japanese translation (qtbase_ja) at most once, keeping the translator in one
 * function-local static that unloading and the loaded test share; a load or install that fails is
 * logged with the folder searched and leaves nothing installed.
 */
#include "platform/qt_japanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>
#include <memory>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcUi, "ruzi.ui")

std::unique_ptr<QTranslator>& Installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}  // namespace

bool loadQtJapanese(const QString& folder)
{
    // A later call returns true at once, whatever folder it names.
    if (Installed())
        return true;
    // An empty folder means Qt's installed translations folder.
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ja"), from) ||
        !QCoreApplication::installTranslator(translator.get())) {
        qCInfo(lcUi).noquote() << "Qt's Japanese translation (qtbase_ja.qm) not found in" << from;
        return false;
    }
    Installed() = std::move(translator);
    return true;
}

void unloadQtJapanese()
{
    if (!Installed())
        return;
    QCoreApplication::removeTranslator(Installed().get());
    Installed().reset();
}

bool qtJapaneseLoaded() { return Installed() != nullptr; }

}  // namespace ruzi
