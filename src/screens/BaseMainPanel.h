#pragma once
// A panel of the main screen's content area (home, chapter list, settings). The bottom bar creates it
// from its template, places it under the content area and calls, in this order:
//   PanelAwake()   once it is created and placed (before it slides in);
//   PanelStart()   once its entrance has finished (at once for the first panel);
//   PanelDispose() when another panel replaces it (it then slides out and is destroyed).
// Each does nothing here.

#include "platform/Component.h"

namespace quillo {

class BaseMainPanel : public platform::Component {
public:
    virtual void PanelAwake() {}
    virtual void PanelStart() {}
    virtual void PanelDispose() {}
};

}  // namespace quillo
