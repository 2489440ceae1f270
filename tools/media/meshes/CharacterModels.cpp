// Tessarin, the player (faces -Z, feet at the origin, about 120 units tall),
// and the patrolling robot (faces +X, centred, about 58 units tall). Both are
// rigid parts on skeletons, in the low-poly look of the whole game.
#include <cmath>
#include <functional>

#include "tools/media/meshes/MeshBuilder.h"
#include "tools/media/meshes/Models.h"
#include "tools/media/meshes/SkeletonBuilder.h"

namespace bwmedia {

using Ogre::Vector3;

namespace {

// Shorthand axes for the rotations used by the part transforms and the animation keys below.
const Vector3 kX = Vector3::UNIT_X, kY = Vector3::UNIT_Y, kZ = Vector3::UNIT_Z;

// Keys of a looping motion sampled from a function of the cycle phase
// (0..2 pi); the last key repeats the first so the loop is seamless.
std::vector<BoneKey> cycle(float length, int steps, const std::function<float(float)>& degrees,
                           const std::function<Vector3(float)>& offset = nullptr) {
    // Returns steps + 1 keys. For example, with length 0.8 and steps 8, the keys fall at 0, 0.1,
    // …, 0.8.
    std::vector<BoneKey> keys;
    // Key time uses i, so the last key lands exactly on `length`. The phase uses k = i % steps, so
    // the last key is sampled at phase 0 again and equals the first.
    for (int i = 0; i <= steps; ++i) {
        const int k = i % steps;
        const float phase = Ogre::Math::TWO_PI * float(k) / float(steps);
        // Without an offset function, each key carries a zero translation and only turns its bone.
        keys.push_back({length * float(i) / float(steps), degrees(phase),
                        offset ? offset(phase) : Vector3::ZERO});
    }
    return keys;
}

}  // namespace

// Declares the skeleton, then builds every part bound to one bone, then keys the animations, and
// finally writes the skeleton before the mesh that refers to it.
void writePlayer(const std::string& dir) {
    SkeletonBuilder sk("tessarin.skeleton");
    // Each bone call returns the index that later calls pass as the parent, so a parent is always
    // declared before its children. A parent of -1 marks the root.
    const int root = sk.bone("Root", -1, {0, 0, 0});
    const int hips = sk.bone("Hips", root, {0, 56, 0});
    const int chest = sk.bone("Chest", hips, {0, 62, 0});
    const int head = sk.bone("Head", chest, {0, 92, 0});
    const int armL = sk.bone("UpperArm.L", chest, {-17, 88, 0});
    const int foreL = sk.bone("Forearm.L", armL, {-17, 66, 0});
    const int armR = sk.bone("UpperArm.R", chest, {17, 88, 0});
    const int foreR = sk.bone("Forearm.R", armR, {17, 66, 0});
    const int thighL = sk.bone("Thigh.L", hips, {-7, 56, 0});
    const int shinL = sk.bone("Shin.L", thighL, {-7, 31, 0});
    const int thighR = sk.bone("Thigh.R", hips, {7, 56, 0});
    const int shinR = sk.bone("Shin.R", thighR, {7, 31, 0});
    // Closes the bone list. Everything below uses only the indices returned above.
    sk.finishBones();

    MeshBuilder mb;
    mb.setMaterial(kAtlasMaterial);
    // Each part starts with `use`, which binds its bone, picks its atlas swatch and clears the
    // transform. A setTransform from the previous part therefore never carries over.
    auto use = [&](int bone, Swatch s) {
        mb.setBone(bone);
        mb.setUv(cell(s));
        mb.resetTransform();
    };

    // Legs: trousers, boots with a leather cuff.
    for (int side = -1; side <= 1; side += 2) {
        // Side -1 builds the left leg and +1 the right, at x = ±7 to match the thigh and shin
        // bones.
        const float x = 7.0f * side;
        const int thigh = side < 0 ? thighL : thighR, shin = side < 0 ? shinL : shinR;
        use(shin, Swatch::Boot);
        // The boot box spans y 0..9, which puts the feet at the origin. Its z of -2.5 pushes the
        // toe ahead, towards -Z.
        mb.box({x, 4.5f, -2.5f}, {10, 9, 17});
        use(shin, Swatch::Leather);
        mb.box({x, 11, 0}, {10.6f, 6, 10.6f});
        use(shin, Swatch::Trousers);
        mb.box({x, 22, 0}, {8, 21, 9});
        use(thigh, Swatch::Trousers);
        // The thigh piece spans y 30..57, across the knee bone at 31, so no gap opens where the
        // shin piece (11.5..32.5) ends.
        mb.box({x, 43.5f, 0}, {10, 27, 11});
    }

    // Hips: belt with buckle and the tunic's skirt.
    use(hips, Swatch::Leather);
    mb.box({0, 58, 0}, {27, 7, 16.5f});
    use(hips, Swatch::Gold);
    mb.box({0, 58, -8.6f}, {6, 5, 2});
    use(hips, Swatch::Tunic);
    // Scaling depth to 0.72 flattens the round lathed skirt into an oval. The quarter-segment turn
    // of PI / 8 rotates its eight sides by half a segment.
    mb.setTransform(place({0, 0, 0}, Ogre::Quaternion::IDENTITY, {1, 1, 0.72f}));
    mb.lathe({{19.5f, 45}, {15.5f, 56.5f}}, 8, false, Ogre::Math::PI / 8);

    // Chest: tunic, trim, scarf with a tail blowing back.
    use(chest, Swatch::Tunic);
    mb.setTransform(place({0, 0, 0}, Ogre::Quaternion::IDENTITY, {1, 1, 0.66f}));
    mb.lathe({{14, 59}, {16.5f, 72}, {17.5f, 84}, {12, 91}}, 8, false, Ogre::Math::PI / 8);
    use(chest, Swatch::TunicTrim);
    mb.setTransform(place({0, 0, 0}, Ogre::Quaternion::IDENTITY, {1, 1, 0.66f}));
    // The trim band is lathed at a slightly larger radius than the tunic around y 72 so it sits on
    // its surface.
    mb.lathe({{16.8f, 70}, {17.2f, 73}}, 8, false, Ogre::Math::PI / 8);
    use(chest, Swatch::Scarf);
    mb.setTransform(place({0, 0, 0}, Ogre::Quaternion::IDENTITY, {1, 1, 0.8f}));
    mb.lathe({{13, 85}, {15, 89}, {12.5f, 94}}, 10, true);
    use(chest, Swatch::Scarf);
    // The scarf tail hangs behind the neck (+Z is behind, since the player faces -Z) and is tilted
    // 28 degrees about X. The box is built at the local origin so the transform alone places it.
    mb.setTransform(place({5, 83, 11}, degreesAbout(28, kX)));
    mb.box({0, 0, 0}, {5.5f, 17, 2});

    // Arms: leather pauldrons, sleeves, bracers, hands.
    for (int side = -1; side <= 1; side += 2) {
        const float x = 17.0f * side;
        const int upper = side < 0 ? armL : armR, fore = side < 0 ? foreL : foreR;
        use(upper, Swatch::Leather);
        // The pauldron sphere sits at y 87, just below the upper-arm bone at 88, so it turns with
        // the shoulder.
        mb.sphere({x, 87, 0}, 6.2f, 5, 8);
        use(upper, Swatch::Tunic);
        mb.box({x, 77.5f, 0}, {7, 22, 8});
        use(fore, Swatch::Skin);
        mb.box({x, 56.5f, 0}, {6, 19.5f, 6.5f});
        use(fore, Swatch::Leather);
        mb.box({x, 52, 0}, {7.2f, 9, 7.6f});
        use(fore, Swatch::Skin);
        // The hand spans y 39.75..47.25, and the blade's grip at y 43 passes through it.
        mb.box({x, 43.5f, 0}, {6.6f, 7.5f, 7.4f});
    }

    // The short blade in the right hand, pointing ahead.
    use(foreR, Swatch::Leather);
    // Grip, guard and blade run along Z towards -Z, so the weapon points ahead. The blade spans z
    // -23.3..-7.7.
    mb.box({17, 43, -1}, {2.6f, 2.6f, 10});
    use(foreR, Swatch::Gold);
    mb.box({17, 43, -6.8f}, {9, 2.2f, 2.2f});
    use(foreR, Swatch::Blade);
    mb.box({17, 43, -15.5f}, {1.4f, 3.4f, 15.6f});
    mb.setTransform(place({17, 43, -23.2f}, degreesAbout(90, kY)));
    // The quarter turn about Y carries the local +X vertex (3.2, 0) of the outline onto -Z, so the
    // point of the tip faces forward at the blade's end.
    mb.prism({{-0.2f, -1.7f}, {3.2f, 0}, {-0.2f, 1.7f}}, 1.2f);

    // Head: neck, face, hair with a pony tail.
    use(head, Swatch::Skin);
    mb.cylinder(4.2f, 88, 97, 8);
    use(head, Swatch::Skin);
    // The face sphere reaches y 115, and the hair sphere (centre 108, radius 11.6) tops out near
    // 119.6. That is the player's height of about 120.
    mb.sphere({0, 104, 0}, 11, 8, 12);
    use(head, Swatch::Skin);
    // The nose and eyes sit at z -10.8 and -10.55, just in front of the face sphere's surface at
    // -11 so they stay visible.
    mb.box({0, 101.5f, -10.8f}, {2.2f, 3.5f, 2.4f});
    use(head, Swatch::Eye);
    mb.box({-4, 104.5f, -10.55f}, {2.4f, 3.2f, 1.2f});
    mb.box({4, 104.5f, -10.55f}, {2.4f, 3.2f, 1.2f});
    use(head, Swatch::Hair);
    mb.sphere({0, 108, 2.6f}, 11.6f, 8, 12);
    use(head, Swatch::Hair);
    mb.setTransform(place({0, 101, 13.5f}, degreesAbout(-24, kX)));
    mb.box({0, 0, 0}, {5.5f, 15, 5});
    use(head, Swatch::Scarf);
    mb.setTransform(place({0, 108.5f, 13.2f}));
    mb.box({0, 0, 0}, {6.5f, 3, 3});

    // Animations. Positive turns about X swing a hanging limb forward (-Z).
    const float run = 0.8f;
    sk.animation("Walk", run);
    // The thighs swing in opposite phase. The shin bend stays between -12 and -60 degrees, so the
    // knee folds only one way. The left shin is most bent (-60) at phase 0 and straightest (-12)
    // at phase pi, and the right shin is the reverse.
    sk.keys(thighL, kX, cycle(run, 8, [](float p) { return 42 * std::sin(p); }));
    sk.keys(thighR, kX, cycle(run, 8, [](float p) { return -42 * std::sin(p); }));
    sk.keys(shinL, kX,
            cycle(run, 8, [](float p) { return -12 - 48 * (0.5f + 0.5f * std::cos(p)); }));
    sk.keys(shinR, kX,
            cycle(run, 8, [](float p) { return -12 - 48 * (0.5f - 0.5f * std::cos(p)); }));
    sk.keys(armL, kX, cycle(run, 8, [](float p) { return -38 * std::sin(p); }));
    // The right arm swings less and is biased 8 degrees forward, while its forearm stays at 45
    // degrees, holding the blade out.
    sk.keys(armR, kX, cycle(run, 8, [](float p) { return 20 * std::sin(p) + 8; }));
    sk.keys(foreL, kX, cycle(run, 8, [](float p) { return 40 + 12 * std::sin(p); }));
    sk.keys(foreR, kX, cycle(run, 8, [](float) { return 45.0f; }));
    // cos(2p) runs twice per cycle, once for each step.
    sk.keys(chest, kX, cycle(run, 8, [](float p) { return -9 + 2 * std::cos(2 * p); }));
    // The hips twist about Y and bob by an offset of -2 + 2 cos(2p). This is 0 at phases 0 and pi
    // and -4 at pi/2 and 3 pi/2, so the body dips on each stride.
    sk.keys(hips, kY,
            cycle(
                run, 8, [](float p) { return 7 * std::sin(p); },
                [](float p) { return Vector3(0, -2.0f + 2.0f * std::cos(2 * p), 0); }));
    sk.keys(head, kX, cycle(run, 8, [](float) { return 6.0f; }));

    sk.animation("Attack1", 0.6f);
    // Keys given directly are time, degrees and an optional offset. The arm lifts to 150 degrees
    // by 0.15, then cuts down to 25 at 0.3.
    sk.keys(armR, kX, {{0, 0}, {0.15f, 150}, {0.3f, 25}, {0.45f, 12}, {0.6f, 0}});
    sk.keys(foreR, kX, {{0, 10}, {0.15f, 35}, {0.3f, -5}, {0.45f, 5}, {0.6f, 10}});
    sk.keys(armL, kX, {{0, 0}, {0.15f, -35}, {0.3f, 25}, {0.6f, 0}});
    sk.keys(chest, kY, {{0, 0}, {0.15f, 22}, {0.3f, -28}, {0.45f, -10}, {0.6f, 0}});
    sk.keys(thighL, kX, {{0, 0}, {0.3f, 32}, {0.6f, 0}});
    sk.keys(shinL, kX, {{0, 0}, {0.3f, -22}, {0.6f, 0}});
    sk.keys(thighR, kX, {{0, 0}, {0.3f, -24}, {0.6f, 0}});
    // The hips drop 4 units at the moment of the cut and return to rest by the end.
    sk.keys(hips, kY, {{0, 0}, {0.15f, 8, {0, -1, 0}}, {0.3f, -10, {0, -4, 0}}, {0.6f, 0}});

    const float idle = 2.0f;
    sk.animation("Idle", idle);
    // Starts and ends at 0 with a lean of -2.5 degrees at mid-cycle, so the loop is smooth.
    sk.keys(chest, kX, cycle(idle, 8, [](float p) { return -2.5f * (0.5f - 0.5f * std::cos(p)); }));
    // The rotation is held at zero; this track exists to carry the breathing bob of up to -0.9
    // units.
    sk.keys(hips, kX,
            cycle(
                idle, 8, [](float) { return 0.0f; },
                [](float p) { return Vector3(0, -0.9f * (0.5f - 0.5f * std::cos(p)), 0); }));
    // The arms turn about Z with opposite signs, so they drift out and in together as a mirror
    // pair.
    sk.keys(armL, kZ, cycle(idle, 8, [](float p) { return -3 - 2 * std::sin(p); }));
    sk.keys(armR, kZ, cycle(idle, 8, [](float p) { return 3 + 2 * std::sin(p); }));
    sk.keys(foreR, kX, cycle(idle, 8, [](float p) { return 18 + 3 * std::sin(p); }));
    sk.keys(head, kY, cycle(idle, 8, [](float p) { return 7 * std::sin(p); }));

    // The skeleton file is written first, and the mesh is then written against sk.skeleton().
    sk.write(dir);
    mb.write(dir, "tessarin.mesh", sk.skeleton());
}

// The robot is modelled 72 units tall and built at this share of it: at the
// game's scale of 0.19 it stands 10.9 units, a little shorter than the
// player's 12, so that a ranged robot's sight line (0.4 of its height above
// its centre, 9.8 units above the floor) meets a player on the same floor at
// the chest instead of passing over the head.
const float kRobotBuild = 0.8f;

void writeRobot(const std::string& dir) {
    // The same build share goes to the skeleton and, below, to the mesh, so bones and geometry
    // shrink together. The model spans y -36 (feet) to 36 (antenna tip): 72 units, which at 0.8
    // gives about 58.
    SkeletonBuilder sk("robot.skeleton", kRobotBuild);
    const int root = sk.bone("Root", -1, {0, 0, 0});
    const int body = sk.bone("Body", root, {0, -8, 0});
    const int head = sk.bone("Head", body, {0, 16, 0});
    const int hipL = sk.bone("Hip.L", root, {0, -10, 9});
    const int kneeL = sk.bone("Knee.L", hipL, {0, -24, 9});
    const int hipR = sk.bone("Hip.R", root, {0, -10, -9});
    const int kneeR = sk.bone("Knee.R", hipR, {0, -24, -9});
    const int armL = sk.bone("Arm.L", body, {0, 12, 19});
    const int armR = sk.bone("Arm.R", body, {0, 12, -19});
    sk.finishBones();

    MeshBuilder mb;
    mb.setMaterial(kAtlasMaterial);
    mb.setOverallScale(kRobotBuild);
    auto use = [&](int bone, Swatch s) {
        mb.setBone(bone);
        mb.setUv(cell(s));
        mb.resetTransform();
    };
    // Turns the lathe axis (Y) onto +X.
    const Ogre::Quaternion alongX = degreesAbout(-90, kZ);

    for (int side = -1; side <= 1; side += 2) {
        const float z = 9.0f * side;
        // Side +1 selects the .L bones at z = +9, and side -1 the .R bones at z = -9.
        const int hip = side > 0 ? hipL : hipR, knee = side > 0 ? kneeL : kneeR;
        use(knee, Swatch::IronDark);
        mb.box({2.5f, -34, z}, {15, 4, 10});
        use(knee, Swatch::Steel);
        // The cylinder is built around the local Y axis. This transform moves that axis out to the
        // leg's z.
        mb.setTransform(place({0, 0, z}));
        mb.cylinder(3.2f, -33, -23, 8);
        use(knee, Swatch::Brass);
        mb.sphere({0, -24, z}, 4, 5, 8);
        use(hip, Swatch::PaintTeal);
        mb.box({0, -17, z}, {7, 13.5f, 7});
    }

    use(body, Swatch::IronDark);
    mb.box({0, -9, 0}, {18, 6, 26});
    use(body, Swatch::Brass);
    mb.lathe({{12, -8}, {15, -2}, {16, 8}, {13, 17}}, 12, true);
    use(body, Swatch::PaintTeal);
    // The teal band is lathed a little outside the brass barrel (radius 15.6..16.5 against
    // 15..16), so it shows as a raised belt.
    mb.lathe({{15.6f, -0.5f}, {16.5f, 1.5f}, {16.5f, 5}, {16.2f, 7}}, 12, false);
    use(body, Swatch::Grille);
    // The grille faces forward at +X. The box and copper pipes at negative x sit on the back.
    mb.box({14.3f, 6, 0}, {4.4f, 9, 13});
    use(body, Swatch::IronDark);
    mb.box({-15, 5, 0}, {6, 14, 14});
    use(body, Swatch::Copper);
    for (int side = -1; side <= 1; side += 2) {
        mb.setTransform(place({-16.5f, 0, 4.5f * side}));
        mb.cylinder(1.6f, 8, 20, 8);
    }

    use(head, Swatch::IronDark);
    mb.cylinder(5, 15, 19.5f, 8);
    use(head, Swatch::PaintCream);
    mb.lathe({{11, 18}, {11.2f, 24}, {9.6f, 28.5f}, {5.5f, 31.2f}, {0, 32}}, 12, true);
    use(head, Swatch::IronDark);
    // Turned onto +X at height 24, the eye housing runs x 7..11.2, and the red lens closes to
    // radius 0 at 12.7, looking ahead.
    mb.setTransform(place({0, 24, 0}, alongX));
    mb.lathe({{4.6f, 7}, {4.6f, 11.2f}}, 10, false);
    use(head, Swatch::EyeRed);
    mb.setTransform(place({0, 24, 0}, alongX));
    mb.lathe({{3.3f, 10}, {3.3f, 11.6f}, {2.2f, 12.4f}, {0, 12.7f}}, 10, true);
    use(head, Swatch::Steel);
    mb.cylinder(0.8f, 31, 34.5f, 6);
    use(head, Swatch::EyeRed);
    mb.sphere({0, 34, 0}, 2, 4, 8);

    for (int side = -1; side <= 1; side += 2) {
        const float z = 19.0f * side;
        const int arm = side > 0 ? armL : armR;
        use(arm, Swatch::Brass);
        mb.sphere({0, 12, z}, 4.5f, 5, 8);
        use(arm, Swatch::IronDark);
        // Adding `side` moves each arm one unit further out from the body.
        mb.box({0, 3, z + side}, {5, 16, 5});
        use(arm, Swatch::Steel);
        mb.box({1.5f, -7, z + side}, {6, 5, 6});
    }
    // The arm cannon of the ranged robots (all robots carry it).
    use(armR, Swatch::Steel);
    // The cannon barrel runs x -2..12 along the right arm's lower end, with a wider muzzle band
    // over x 11..16.
    mb.setTransform(place({0, -7, -20}, alongX));
    mb.lathe({{3, -2}, {3, 12}}, 10, false);
    use(armR, Swatch::IronDark);
    mb.setTransform(place({0, -7, -20}, alongX));
    mb.lathe({{3.7f, 11}, {3.7f, 16}}, 10, false);

    // Positive turns about Z swing a hanging limb forward (+X).
    const float step = 1.0f;
    sk.animation("Walk", step);
    sk.keys(hipL, kZ, cycle(step, 8, [](float p) { return 26 * std::sin(p); }));
    sk.keys(hipR, kZ, cycle(step, 8, [](float p) { return -26 * std::sin(p); }));
    sk.keys(kneeL, kZ,
            cycle(step, 8, [](float p) { return -8 - 24 * (0.5f + 0.5f * std::cos(p)); }));
    sk.keys(kneeR, kZ,
            cycle(step, 8, [](float p) { return -8 - 24 * (0.5f - 0.5f * std::cos(p)); }));
    sk.keys(armL, kZ, cycle(step, 8, [](float p) { return -22 * std::sin(p); }));
    sk.keys(armR, kZ, cycle(step, 8, [](float p) { return 8 * std::sin(p) + 10; }));
    // The body rocks about X once per cycle and bobs down by up to 2.4 units twice per cycle.
    sk.keys(body, kX,
            cycle(
                step, 8, [](float p) { return 3 * std::sin(p); },
                [](float p) { return Vector3(0, -1.2f + 1.2f * std::cos(2 * p), 0); }));
    sk.keys(head, kY, cycle(step, 8, [](float p) { return 6 * std::sin(p); }));

    sk.write(dir);
    mb.write(dir, "robot.mesh", sk.skeleton());
}

void writeLever(const std::string& dir) {
    SkeletonBuilder sk("lever.skeleton");
    const int root = sk.bone("Root", -1, {0, 0, 0});
    // The handle bone is the pivot at y -0.45, where the brass barrel sits.
    const int handle = sk.bone("Handle", root, {0, -0.45f, 0});
    sk.finishBones();

    MeshBuilder mb;
    mb.setMaterial(kAtlasMaterial);
    mb.setBone(root);
    mb.setUv(cell(Swatch::RivetPlate));
    mb.box({0, -0.72f, 0}, {1.9f, 0.46f, 1.2f});
    mb.setUv(cell(Swatch::Hazard));
    mb.box({0, -0.5f, 0}, {1.5f, 0.1f, 0.9f});
    mb.setUv(cell(Swatch::Brass));
    // A quarter turn about X lays the lathe axis along Z. The barrel then crosses the X-Y plane
    // the handle swings in.
    mb.setTransform(place({0, -0.45f, 0}, degreesAbout(90, kX)));
    mb.lathe({{0.3f, -0.5f}, {0.3f, 0.5f}}, 10, false);
    // The handle rests tilted to one side (the "up" state); "down" swings it
    // across to the other.
    mb.setBone(handle);
    // Resting tilt is 30 degrees about Z. The "down" keys end at -60, leaving the handle at 30 -
    // 60 = -30, the mirror position. "up" plays the same keys in reverse.
    const Ogre::Matrix4 tilt = place({0, -0.45f, 0}, degreesAbout(30, kZ));
    mb.setUv(cell(Swatch::Steel));
    mb.setTransform(tilt);
    mb.cylinder(0.09f, 0, 1.18f, 8);
    mb.setUv(cell(Swatch::Signal));
    mb.setTransform(tilt);
    // The knob sits at y 1.2 in the tilted frame, just past the stick's top at 1.18.
    mb.sphere({0, 1.2f, 0}, 0.22f, 5, 8);
    mb.resetTransform();

    sk.animation("down", 0.4f);
    sk.keys(handle, kZ, {{0, 0}, {0.1f, -8}, {0.3f, -52}, {0.4f, -60}});
    sk.animation("up", 0.4f);
    sk.keys(handle, kZ, {{0, -60}, {0.1f, -52}, {0.3f, -8}, {0.4f, 0}});

    sk.write(dir);
    mb.write(dir, "lever.mesh", sk.skeleton());
}

}  // namespace bwmedia
