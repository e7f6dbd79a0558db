#pragma once

class QLineEdit;

namespace shared {

// A password edit of the suite: every character shows as "#".
void setHashEcho(QLineEdit* edit);

} // namespace shared
