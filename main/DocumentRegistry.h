#pragma once

#include <QList>

class EditorWindow;

// What a document window needs from the application that holds it: the ordered list of open
// documents (for the "file is already open" check), leaving it on close, and new tabs.
// The application installs itself with setShared; without one, windows stand alone.
class DocumentRegistry {
public:
    virtual ~DocumentRegistry() = default;
    virtual QList<EditorWindow*> documents() const = 0;
    virtual void remove(EditorWindow* document) = 0;
    virtual void newTab() = 0;

    static DocumentRegistry* shared();
    static void setShared(DocumentRegistry* registry);
};
