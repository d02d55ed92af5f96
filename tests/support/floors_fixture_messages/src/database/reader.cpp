// Open succeeds only while messageLine is empty and otherwise overwrites it; Taken hands the
// message out and leaves it empty.
bool Open(State& s) {
  if (s.messageLine == "") return true;
  s.messageLine = "Cannot open";
  return false;
}
std::string Taken(State& s) { return std::exchange(s.messageLine, ""); }
