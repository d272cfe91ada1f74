#pragma once

#include <string>
#include <string_view>

namespace kesu::ui {

// Escapes text for HTML element content and quoted attribute values: every
// text that comes from the server (captions, fluid names, messages) goes
// through here, so markup typed by a user shows as text.
std::string HtmlEscape(std::string_view text);

// Appends HtmlEscape(text) to out.
void AppendEscaped(std::string& out, std::string_view text);

// A JSON text made safe for embedding inside a <script type="application/json">
// element: "<", ">" and "&" are written as \u escapes so the data can never
// close the element.
std::string JsonForScriptElement(std::string_view json);

}  // namespace kesu::ui
