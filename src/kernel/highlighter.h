#pragma once

namespace brelto {

// The syntax highlighting the editor uses for the current document.
enum class Highlighter { Html, Css, JavaScript, Xml, Php };

} // namespace brelto
