// What a creature or a creature box looks like: the sprite frames of grades, effects and currencies, the
// layouts of the boxes and result cards, and the "+level" and power texts, shared by the creature shop and
// the equipment screen.
#pragma once

#include <string>

namespace eng {
class Node;
}

namespace creature_frames {

/// Grades run 1 (C) to 4 (S); anything else has no frame ("").
std::string boxGradeFrame(int grade);
std::string cardGradeFrame(int grade);
/// 0 none, 1 fire, 2 water, 3 ground; other values show as none.
std::string effectFrame(int effectType);
/// The currency picture of a box and its scale; an unknown price type has no frame.
struct Currency {
    std::string frame;
    float scale = 1.0f;
};
Currency currencyOf(const std::string& priceType);
/// The ball layout of a box "item_type" ("red", "yellow", "green"); "" for others.
std::string ballLayout(const std::string& itemType);
/// The result card popup of a grade; "" outside 1 to 4.
std::string resultCardLayout(int grade);
/// "+2" for a level-3 creature; "" at level 1 (a repeated draw raises the level).
std::string levelText(int level);
/// "30+6" with a bonus above the catalogue damage, else "30".
std::string powerText(int baseDamage, int damage);
/// The creature picture frame "%s.png" of an image name.
std::string pictureFrame(const std::string& image);
/// The same picture drawn at the detail popup's size, "%s_detail.png", so it is shown unscaled.
std::string detailPictureFrame(const std::string& image);
/// Shows `levelText(level)` on a label, hiding the label at level 1.
void showLevel(eng::Node* label, int level);

}  // namespace creature_frames
