#pragma once
// An option button or check box answers a click anywhere in its own area, not only on its
// indicator and caption: a control stretched by its layout or its fit across a wider row
// would otherwise take the focus on a click beside its caption and leave its state as it
// was, so that what the user saw chosen is not what the window acts on. One filter on the
// application does it for every such control of every window; windows need nothing of
// their own.

namespace ruzi {

// Installs the filter on the application (once; later calls do nothing).
void installWholeAreaClicks();

}  // namespace ruzi
