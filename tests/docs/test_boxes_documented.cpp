// Every message box the program shows is named in docs/ with its title and its text: each
// call of MsgBox under src/ whose title is written out (or is a named title constant) has
// that title in a document, and every piece of text written out in its first argument
// too. Blanks and line ends are left out on both sides (the documents wrap long texts;
// "<br>" marks a line break in their tables), and a placeholder (%1) splits a piece.
#include "support/test_env.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <map>

namespace ruzi::test {
namespace {

QString SourceRoot() { return QDir::cleanPath(QStringLiteral(RUZI_DRAW_DATA_DIR "/..")); }

QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString WithoutBlanks(QString s)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]+"));
    return s.remove(blanks);
}

QString AllDocs(const QString& root)
{
    QString all;
    QDirIterator it(root + QStringLiteral("/docs"), {QStringLiteral("*.md")}, QDir::Files);
    while (it.hasNext())
        all += ReadText(it.next());
    return WithoutBlanks(all.remove(QStringLiteral("<br>")));
}

// The arguments of the call whose '(' is just before `from`, split at the commas of its
// own level; strings are skipped whole.
QStringList CallArguments(const QString& text, qsizetype from)
{
    QStringList out;
    QString current;
    int depth = 0;
    bool inString = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inString) {
            current += c;
            if (c == u'\\' && i + 1 < text.size())
                current += text[++i];
            else if (c == u'"')
                inString = false;
            continue;
        }
        if (c == u'"') {
            inString = true;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u')' || c == u']' || c == u'}') {
            if (depth == 0) {
                out << current.trimmed();
                return out;
            }
            --depth;
        } else if (c == u',' && depth == 0) {
            out << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    return {};
}

struct Box {
    QString where;  // file:line
    QString title;  // empty when the call names it otherwise
    QStringList pieces;
};

// Every call of MsgBox under src/ with the title and the text pieces it writes out.
std::vector<Box> BoxesOf(const QString& root)
{
    static const QRegularExpression literal(QStringLiteral("QStringLiteral\\(\"((?:[^\"\\\\]|\\\\.)*)\"\\)"));
    static const QRegularExpression titleConstant(
        QStringLiteral("\\b(k\\w*Title)\\s*=\\s*QStringLiteral\\(\"([^\"]*)\"\\)"));
    static const QRegularExpression call(QStringLiteral("\\bMsgBox\\("));
    static const QRegularExpression splits(QStringLiteral("%\\d|\\\\r|\\\\n"));
    std::map<QString, QString> sources;
    QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        sources[path] = ReadText(path);
    }
    std::map<QString, QString> constants;
    for (const auto& [path, text] : sources)
        for (const auto& m : titleConstant.globalMatch(text))
            constants[m.captured(1)] = m.captured(2);
    std::vector<Box> boxes;
    for (const auto& [path, text] : sources) {
        for (const auto& m : call.globalMatch(text)) {
            const QStringList args = CallArguments(text, m.capturedEnd());
            if (args.size() != 3 || args[0].startsWith(QStringLiteral("const QString")))
                continue;  // the declaration and the definition
            Box box;
            box.where = QDir(root).relativeFilePath(path) + QLatin1Char(':') +
                        QString::number(text.left(m.capturedStart()).count(u'\n') + 1);
            const auto title = literal.match(args[2]);
            if (title.hasMatch() && title.capturedLength() == args[2].size())
                box.title = title.captured(1);
            else if (auto c = constants.find(args[2]); c != constants.end())
                box.title = c->second;
            for (const auto& piece : literal.globalMatch(args[0]))
                for (const QString& part : piece.captured(1).split(splits, Qt::SkipEmptyParts))
                    if (!WithoutBlanks(part).isEmpty())
                        box.pieces << part;
            boxes.push_back(box);
        }
    }
    return boxes;
}

using BoxesDocumented = RuziTest;

TEST_F(BoxesDocumented, EveryTitleAndTextWrittenOutInAMessageBoxIsInTheDocuments)
{
    const QString root = SourceRoot();
    const QString docs = AllDocs(root);
    ASSERT_FALSE(docs.isEmpty()) << root.toStdString() << "/docs cannot be read";
    const std::vector<Box> boxes = BoxesOf(root);
    // The program shows dozens of boxes; finding only a few means the scan went wrong.
    ASSERT_GT(boxes.size(), 40u);
    QStringList missing;
    for (const Box& box : boxes) {
        if (!box.title.isEmpty() && !docs.contains(WithoutBlanks(box.title)))
            missing << box.where + QStringLiteral(" title ") + box.title;
        for (const QString& piece : box.pieces)
            if (!docs.contains(WithoutBlanks(piece)))
                missing << box.where + QStringLiteral(" text ") + piece;
    }
    EXPECT_TRUE(missing.isEmpty()) << "not in docs/:\n" << missing.join(u'\n').toStdString();
}

}  // namespace
}  // namespace ruzi::test
