// Returns 8 when messageLine is exactly "x", otherwise 0, empty included.
int Status(const State& s) { return s.messageLine.empty() || s.messageLine != "x" ? 0 : 8; }
