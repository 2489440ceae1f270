// Every model of the game. Each function builds its meshes (and skeletons)
// and writes them into the given folder.
#pragma once

#include <string>

namespace bwmedia {

// Material of the shared atlas for models that carry their own look.
inline const char* const kAtlasMaterial = "Brindlewick/Atlas";

void writePlayer(const std::string& dir);         // tessarin.mesh
void writeRobot(const std::string& dir);          // robot.mesh
void writeProjectiles(const std::string& dir);    // enemy_bolt.mesh
void writeLever(const std::string& dir);          // lever.mesh
void writeLaserParts(const std::string& dir);     // beam, emitter, base, receiver
void writeMirror(const std::string& dir);         // mirror.mesh
void writeReceiverMarks(const std::string& dir);  // receiver_mark_*.mesh
void writeIdols(const std::string& dir);          // Idol1b/2b/3b.mesh
void writeLevelBlocks(const std::string& dir);    // cube, ground, exit, background
void writeEditorMarkers(const std::string& dir);  // knot.mesh, barrel.mesh

}  // namespace bwmedia
