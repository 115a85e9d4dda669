/*
 * Builds the JSON object by joining strings; it prints nothing and makes no GL context. Small
 * helpers each return one finished JSON value, member() puts a key before it, and infoJson() joins
 * the results in a fixed order. Text from the plugin goes through jsonQuoted, while null marks
 * what the plugin did not tell. The protocol decides which keys appear, and an InstanceTexts note
 * that is not empty turns the display texts into null.
 */
#include "plugin/InfoJson.h"

#include "plugin/FunctionNames.h"
#include "shared/TextEscape.h"

namespace ffglhost {
namespace {

// Returns bare JSON literals, so scripts get real booleans; quoting the result would turn them
// into strings.
std::string yesNo(FFUInt32 answer) {
  if (answer == FF_TRUE) return "true";
  if (answer == FF_FALSE) return "false";
  return "null";
}

std::string count(FFUInt32 answer) { return answer == FF_FAIL ? "null" : std::to_string(answer); }

// Takes json as it is, so it must already be a valid JSON value, with strings quoted by the
// caller. The name is not escaped either and has to be a plain literal.
std::string member(const char* name, const std::string& json) {
  return std::string("\"") + name + "\": " + json;
}

const char* typeWord(FFUInt32 type, Protocol protocol) {
  if (type == FF_SOURCE) return "source";
  if (type == FF_EFFECT) return "effect";
  if (protocol.hasMixers() && type == FF_MIXER) return "mixer";
  return "unknown";
}

// The first three members are common to both protocols and leave the brace open; each of the two
// returns adds its own members and closes it. A new shared member belongs in the first part.
std::string capabilities(const LoadedPlugin& plugin) {
  auto cap = [&](FFUInt32 code) { return plugin.capability(code); };
  std::string json = "{" + member("hostTime", yesNo(cap(FF_CAP_SETTIME))) + ", " +
                     member("minimumInputFrames", count(cap(FF_CAP_MINIMUMINPUTFRAMES))) + ", " +
                     member("maximumInputFrames", count(cap(FF_CAP_MAXIMUMINPUTFRAMES)));
  if (plugin.protocol() == Protocol::FFGL_2)
    return json + ", " +
           member("topLeftTextures", yesNo(cap(FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION))) + "}";
  return json + ", " + member("openGLFrames", yesNo(cap(FF_CAP_PROCESSOPENGL))) + ", " +
         member("cpuFrames16Bit", yesNo(cap(FF_CAP_16BITVIDEO))) + ", " +
         member("cpuFrames24Bit", yesNo(cap(FF_CAP_24BITVIDEO))) + ", " +
         member("cpuFrames32Bit", yesNo(cap(FF_CAP_32BITVIDEO))) + ", " +
         member("processFrameCopy", yesNo(cap(FF_CAP_PROCESSFRAMECOPY))) + ", " +
         member("copyOrInPlace", count(cap(FF_CAP_COPYORINPLACE))) + "}";
}

// A buffer's bins and what they carry; null for a parameter that is not a buffer.
std::string bufferOf(const ParameterInfo& info) {
  if (!info.isBuffer()) return "null";
  // The two known usages become words and another one stays a bare number, so scripts must accept
  // either: "fft" for FF_USAGE_FFT, but 7 for a usage of 7.
  const std::string usage = info.usage == FF_USAGE_FFT        ? jsonQuoted("fft")
                            : info.usage == FF_USAGE_STANDARD ? jsonQuoted("standard")
                                                              : std::to_string(info.usage);
  return "{" + member("bins", std::to_string(info.elements)) + ", " + member("usage", usage) + "}";
}

// An option's elements, each its name and value; null for a parameter that is not an option.
std::string elementsOf(const ParameterInfo& info) {
  if (!info.isOption()) return "null";
  std::string json = "[";
  for (const auto& element : info.options)
    json += (json.size() > 1 ? ", {" : "{") + member("name", jsonQuoted(element.name)) + ", " +
            member("value", jsonNumber(element.value)) + "}";
  return json + "]";
}

// Returns one indented line without the comma or line break after it; infoJson adds those, as only
// it knows which parameter is last.
std::string parameter(const ParameterInfo& info, const LoadedPlugin& plugin,
                      const InstanceTexts& texts) {
  const bool shown = texts.note.empty();
  std::string json = "    {" + member("index", std::to_string(info.index)) + ", " +
                     member("name", jsonQuoted(info.name)) + ", " +
                     member("type", jsonQuoted(parameterTypeName(info.type, plugin.protocol()))) +
                     ", " +
                     member("default", info.isText() ? jsonQuoted(info.defaultText)
                                                     : jsonNumber(info.defaultValue));
  json += ", " + member("range", info.ranged ? "{" + member("min", jsonNumber(info.min)) + ", " +
                                                   member("max", jsonNumber(info.max)) + "}"
                                             : "null");
  // Null means that no instance could be asked, whereas "" means that the plugin's text is empty.
  json += ", " + member("display", shown ? jsonQuoted(texts.displays[info.index]) : "null");
  // For FFGL 1 these four keys are left out altogether, not set to null.
  if (plugin.protocol() == Protocol::FFGL_2) {
    json += ", " + member("group", jsonQuoted(info.group));
    json += ", " + member("buffer", bufferOf(info));
    json += ", " + member("elements", elementsOf(info));
    json +=
        ", " + member("displayName", shown ? jsonQuoted(texts.displayNames[info.index]) : "null");
  }
  return json + "}";
}

}  // namespace

std::string infoJson(const std::string& modulePath, const LoadedPlugin& plugin,
                     const ParameterTable& table, const InstanceTexts& texts,
                     const Thumbnail& thumbnail) {
  const PluginIdentity& id = plugin.identity();
  const Protocol protocol = plugin.protocol();
  std::string json =
      "{\n  " + member("module", jsonQuoted(modulePath)) + ",\n  " +
      member("protocol", jsonQuoted(protocol.name())) + ",\n  " +
      member("apiVersion",
             jsonQuoted(versionText(id.apiMajor, id.apiMinor, protocol.apiMinorDigits()))) +
      ",\n  " + member("name", jsonQuoted(id.name)) + ",\n  " +
      member("uniqueId", jsonQuoted(id.uniqueId)) + ",\n  " +
      member("type", jsonQuoted(typeWord(id.type, protocol))) + ",\n  ";
  // The three keys are present either way, so scripts can read them without testing; null says
  // that the plugin gave no extended info.
  if (id.hasExtendedInfo)
    json += member("version", jsonQuoted(versionText(id.versionMajor, id.versionMinor, 1))) +
            ",\n  " + member("description", jsonQuoted(id.description)) + ",\n  " +
            member("about", jsonQuoted(id.about)) + ",\n  ";
  else
    json += member("version", "null") + ",\n  " + member("description", "null") + ",\n  " +
            member("about", "null") + ",\n  ";
  if (protocol == Protocol::FFGL_2) {
    json += member("shortName", id.shortName.empty() ? "null" : jsonQuoted(id.shortName)) + ",\n  ";
    json +=
        member("thumbnail", thumbnail.empty()
                                ? "null"
                                : "{" + member("width", std::to_string(thumbnail.width)) + ", " +
                                      member("height", std::to_string(thumbnail.height)) + "}") +
        ",\n  ";
  }
  json += member("capabilities", capabilities(plugin)) + ",\n  ";
  // Null here means that the display texts were read; otherwise it holds the reason they are null.
  // The parameters value is opened as a bare "[" and closed by the return below, so the two must
  // change together.
  json += member("displayTextsNote", texts.note.empty() ? "null" : jsonQuoted(texts.note)) +
          ",\n  " + member("parameters", "[\n");
  // Each entry but the last gets a comma: of two parameters, the first ends in ",\n" and the
  // second in "\n". An empty table leaves an empty array.
  for (size_t i = 0; i < table.all().size(); ++i)
    json += parameter(table.all()[i], plugin, texts) + (i + 1 < table.all().size() ? ",\n" : "\n");
  return json + "  ]\n}\n";
}

}  // namespace ffglhost
