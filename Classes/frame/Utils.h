// Small operations every screen shares: number texts, splitting, reading layouts, placing by percent,
// the button press animation and the server clock check.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
class Ref;
}  // namespace eng

namespace Utils {

std::string convertInt(int value);
/// "1,234,567": groups of three digits from the right. A minus sign stays in front of the groups.
std::string convertToMoney(int value);
std::string convertToMoney(const std::string& digits);
/// The pieces between occurrences of `delim`; empty pieces only with `keepEmpty`. An empty delim: [text].
std::vector<std::string> split(const std::string& text, const std::string& delim, bool keepEmpty);
/// Reads `file` on the shared node-loader library (bound to `owner` when given) and puts its root at (x, y).
eng::Node* readNodeFromLayout(const std::string& file, float x, float y, eng::Ref* owner = nullptr);
/// The point at px % of the window width and py % of its height.
eng::Vec2 ccpPercent(float px, float py);
/// Stops the node's actions, then scales it by `scale` over half the duration and back over the rest.
void doAnimateBtn(eng::Node* node, float scale, float duration);
/// The press feedback every button gives: `pressed`, when it is a node, grows by 5% and back over 0.2 s.
void pulseButton(eng::Ref* pressed);
/// True when the estimated server clock and the device clock differ by more than a day.
bool checkServerAndClientTimeisMissMatch(double serverClock, double deviceClock);
/// a + b held at the int range: counters fed by game data stop at the limit instead of wrapping.
int addSaturated(int a, int b);
/// `value` rounded toward zero and held at the int range (NaN reads as 0).
int toIntSaturated(double value);

}  // namespace Utils
