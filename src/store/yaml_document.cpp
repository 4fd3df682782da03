#include "store/yaml_document.h"

#include "core/text_rules.h"
#include "core/texts.h"

#include <sstream>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>
#include <yaml-cpp/yaml.h>

namespace {

const QString syntaxErrorFormat = QStringLiteral("line %1, column %2: %3");
const QString tooDeepFormat = QStringLiteral("line %1, column %2: nested deeper than %3 levels");

struct TooDeep {
    YAML::Mark mark;
};

// Counts nesting while the parser reads, and stops it before its recursion
// goes deeper than the limit: every collection is announced before the
// parser descends into it.
class DepthCounter : public YAML::EventHandler {
public:
    void OnDocumentStart(const YAML::Mark&) override { }
    void OnDocumentEnd() override { }
    void OnNull(const YAML::Mark&, YAML::anchor_t) override { }
    void OnAlias(const YAML::Mark&, YAML::anchor_t) override { }
    void OnScalar(
        const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override
    { }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
        YAML::EmitterStyle::value) override
    {
        enter(mark);
    }
    void OnSequenceEnd() override { --depth_; }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
        YAML::EmitterStyle::value) override
    {
        enter(mark);
    }
    void OnMapEnd() override { --depth_; }

private:
    void enter(const YAML::Mark& mark)
    {
        if (++depth_ > maxYamlDepth)
            throw TooDeep { mark };
    }
    int depth_ = 0;
};

Error located(const YAML::Mark& mark, const QString& format, const QString& text)
{
    return Error::of(
        format.arg(formatInteger(mark.line + 1), formatInteger(mark.column + 1), text));
}

} // namespace

Error parseYamlDocument(const QByteArray& text, YAML::Node& document)
{
    const std::string bytes(text.constData(), static_cast<size_t>(text.size()));
    try {
        {
            std::istringstream in(bytes);
            YAML::Parser parser(in);
            DepthCounter counter;
            parser.HandleNextDocument(counter);
        }
        document = YAML::Load(bytes);
    } catch (const TooDeep& e) {
        return located(e.mark, tooDeepFormat, formatInteger(maxYamlDepth));
    } catch (const YAML::Exception& e) {
        return located(e.mark, syntaxErrorFormat, QString::fromStdString(e.msg));
    } catch (const std::exception& e) {
        return Error::of(QString::fromStdString(e.what()));
    }
    return Error::none();
}

Error parseYamlMapping(const QByteArray& text, const QString& notMappingText, YAML::Node& root)
{
    YAML::Node document;
    const Error parsed = parseYamlDocument(text, document);
    if (parsed)
        return parsed;
    if (!hasValue(document)) {
        root = YAML::Node(YAML::NodeType::Map);
        return Error::none();
    }
    if (!document.IsMap())
        return Error::of(notMappingText);
    root = document;
    return Error::none();
}

bool isPlainScalar(const YAML::Node& node)
{
    return node.IsScalar() && node.Tag() != "!";
}

bool hasValue(const YAML::Node& node)
{
    return node.IsDefined() && !node.IsNull();
}

bool readYamlText(const YAML::Node& node, QString* value)
{
    if (!node.IsScalar())
        return false;
    *value = QString::fromStdString(node.Scalar());
    return true;
}

bool readYamlInt32(const YAML::Node& node, qint32* value)
{
    return isPlainScalar(node) && parseInt32(QString::fromStdString(node.Scalar()), value);
}
