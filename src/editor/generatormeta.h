#pragma once

namespace brelto {

class EditorOps;

// Marks the document as written by this editor: replaces the first generator meta
// tag, or puts one in front of "</head>"; without either the text stays as it is.
void SetGeneratorMeta(EditorOps& editor);

} // namespace brelto
