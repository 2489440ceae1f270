/*
 * Collects geometry per material and turns it into an engine mesh. Each primitive (box, tiledBox,
 * lathe with its cylinder and sphere wrappers, prism, tube) pushes vertices through vertex(),
 * which applies the current transform and overall scale and appends to the current material's
 * Part. It then pushes indices through triangle() or quad(), which refer to positions inside that
 * same Part. cellUv maps a primitive's 0..1 texture coordinates into the UV cell chosen with
 * setUv. build() turns every Part that has indices into a submesh in first-use order, then sets
 * bounds, skeleton and edge list; write() builds, exports and releases the mesh.
 */
#include "tools/media/meshes/MeshBuilder.h"

#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bwmedia {

using Ogre::Vector2;
using Ogre::Vector3;

// Positions get the transform first and the overall scale after it. Normals use the inverse
// transpose of the linear part, so a non-uniform scale keeps them perpendicular: with scale (2, 1,
// 1), the normal (1, 1, 0) becomes (0.5, 1, 0) before normalising. The uniform overall scale
// cannot change a normal's direction. The returned index is local to the current material's Part.
Ogre::uint32 MeshBuilder::vertex(const Vector3& p, const Vector3& n, float u, float v) {
    Part& target = part();
    Vertex vert;
    vert.position = (mTransform * p) * mOverallScale;
    const Ogre::Matrix3 linear = mTransform.linear();
    vert.normal = (linear.Inverse().Transpose() * n).normalisedCopy();
    vert.uv = Vector2(u, v);
    vert.bone = mBone;
    target.vertices.push_back(vert);
    return static_cast<Ogre::uint32>(target.vertices.size() - 1);
}

// Linear map from cell-local to atlas coordinates: with u0 = 0.25 and u1 = 0.5, u = 0.5 gives
// 0.375; u = 0 and 1 give the cell's edges.
Vector2 MeshBuilder::cellUv(float u, float v) const {
    return Vector2(mUv.u0 + (mUv.u1 - mUv.u0) * u, mUv.v0 + (mUv.v1 - mUv.v0) * v);
}

// The indices must come from vertex() calls made under the same material, since each Part numbers
// its vertices from zero.
void MeshBuilder::triangle(Ogre::uint32 a, Ogre::uint32 b, Ogre::uint32 c) {
    Part& target = part();
    target.indices.insert(target.indices.end(), {a, b, c});
}

// Splits along the a–c diagonal and keeps the a, b, c, d order in both halves, so a quad given
// counter-clockwise from outside yields two outward-facing triangles.
void MeshBuilder::quad(Ogre::uint32 a, Ogre::uint32 b, Ogre::uint32 c, Ogre::uint32 d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

namespace {
// The six faces of a unit box: normal, and the two in-face axes (right, up)
// chosen so that right x up = normal (counter-clockwise seen from outside).
struct Face {
    // For the top face, X × (−Z) = +Y; for the bottom, X × Z = −Y, which keeps the rule on every
    // face.
    Vector3 normal, right, up;
};
// Order is +Z, −Z, +X, −X, +Y, −Y; box and tiledBox both walk this table.
const Face kFaces[6] = {
    {Vector3::UNIT_Z, Vector3::UNIT_X, Vector3::UNIT_Y},
    {Vector3::NEGATIVE_UNIT_Z, Vector3::NEGATIVE_UNIT_X, Vector3::UNIT_Y},
    {Vector3::UNIT_X, Vector3::NEGATIVE_UNIT_Z, Vector3::UNIT_Y},
    {Vector3::NEGATIVE_UNIT_X, Vector3::UNIT_Z, Vector3::UNIT_Y},
    {Vector3::UNIT_Y, Vector3::UNIT_X, Vector3::NEGATIVE_UNIT_Z},
    {Vector3::NEGATIVE_UNIT_Y, Vector3::UNIT_X, Vector3::UNIT_Z},
};
}  // namespace

// Each face gets its own four vertices, 24 in all and 12 triangles, so normals stay flat and the
// UVs stay per face. f.normal * half is a component-wise product that picks the half extent along
// the face's axis: a 33-unit crate puts its +Z face at z = 16.5. The lower corners take v = 1, so
// the top of the cell image sits at the top of the face.
void MeshBuilder::box(const Vector3& centre, const Vector3& size) {
    const Vector3 half = size * 0.5f;
    for (const Face& f : kFaces) {
        const Vector3 c = centre + f.normal * half;
        const Vector3 r = f.right * half;
        const Vector3 u = f.up * half;
        const Vector2 t00 = cellUv(0, 1), t10 = cellUv(1, 1), t11 = cellUv(1, 0),
                      t01 = cellUv(0, 0);
        const auto a = vertex(c - r - u, f.normal, t00.x, t00.y);
        const auto b = vertex(c + r - u, f.normal, t10.x, t10.y);
        const auto d = vertex(c + r + u, f.normal, t11.x, t11.y);
        const auto e = vertex(c - r + u, f.normal, t01.x, t01.y);
        quad(a, b, d, e);
    }
}

// The coordinates bypass cellUv and the UV cell, so they run past 1 and count repeats. For
// ground_horizontal (40 × 8 × 12, tile 8), the front face gets 5 × 1 repeats and the top face
// (right X, up −Z) gets 5 × 1.5.
void MeshBuilder::tiledBox(const Vector3& centre, const Vector3& size, float tile) {
    const Vector3 half = size * 0.5f;
    for (const Face& f : kFaces) {
        const Vector3 c = centre + f.normal * half;
        const Vector3 r = f.right * half;
        const Vector3 u = f.up * half;
        // Texture coordinates follow the face's own axes, starting at its
        // lower left corner, so every face shows whole stones from a corner.
        const float w = std::abs(f.right.dotProduct(size)) / tile;
        const float h = std::abs(f.up.dotProduct(size)) / tile;
        const auto a = vertex(c - r - u, f.normal, 0, h);
        const auto b = vertex(c + r - u, f.normal, w, h);
        const auto d = vertex(c + r + u, f.normal, w, 0);
        const auto e = vertex(c - r + u, f.normal, 0, 0);
        quad(a, b, d, e);
    }
}

void MeshBuilder::lathe(const std::vector<ProfilePoint>& profile, int segments, bool smooth,
                        float phase) {
    // A lathe needs at least one band (two points) and three segments to enclose a volume.
    if (profile.size() < 2 || segments < 3) throw std::invalid_argument("lathe: bad profile");
    const size_t bands = profile.size() - 1;
    // Outward normal of each band in the (r, y) half plane.
    std::vector<Vector2> bandNormal(bands);
    std::vector<float> length(profile.size(), 0.0f);
    for (size_t i = 0; i < bands; ++i) {
        const Vector2 d(profile[i + 1].r - profile[i].r, profile[i + 1].y - profile[i].y);
        // (d.y, −d.x) turns the band direction clockwise: an upward band d = (0, 1) gets the
        // outward normal (1, 0). A profile drawn top-down would therefore get inward normals.
        bandNormal[i] = Vector2(d.y, -d.x).normalisedCopy();
        // Cumulative arc length along the profile; v runs from 1 at the first point to 0 at the
        // last in proportion to it.
        length[i + 1] = length[i] + d.length();
    }
    // The clamp avoids dividing by zero when every profile point coincides.
    const float total = std::max(length.back(), 1e-6f);
    auto ringPoint = [&](size_t i, int j) {
        // Angle 0 lies on +Z and angles grow toward +X. j % segments puts j = segments back on the
        // starting position, while u below still reaches 1 there.
        const float a = phase + Ogre::Math::TWO_PI * float(j % segments) / float(segments);
        return Vector3(profile[i].r * std::sin(a), profile[i].y, profile[i].r * std::cos(a));
    };
    auto normalAt = [&](const Vector2& n2, int j) {
        const float a = phase + Ogre::Math::TWO_PI * float(j % segments) / float(segments);
        return Vector3(n2.x * std::sin(a), n2.y, n2.x * std::cos(a));
    };
    for (size_t i = 0; i < bands; ++i) {
        // Smooth profiles blend the normals of neighbouring bands.
        Vector2 n0 = bandNormal[i], n1 = bandNormal[i];
        // With smoothing, each inner ring takes the average of the normals of the two bands it
        // joins. The first and last rings keep their own band's normal.
        if (smooth) {
            if (i > 0) n0 = (bandNormal[i - 1] + bandNormal[i]).normalisedCopy();
            if (i + 1 < bands) n1 = (bandNormal[i] + bandNormal[i + 1]).normalisedCopy();
        }
        const float v0 = 1.0f - length[i] / total, v1 = 1.0f - length[i + 1] / total;
        for (int j = 0; j < segments; ++j) {
            const float uA = float(j) / segments, uB = float(j + 1) / segments;
            const Vector2 tA0 = cellUv(uA, v0), tB0 = cellUv(uB, v0), tA1 = cellUv(uA, v1),
                          tB1 = cellUv(uB, v1);
            // A ring with r ≤ 0 collapses onto the axis, so its band becomes a fan of triangles
            // instead of degenerate quads. A band with both ends on the axis encloses nothing and
            // is skipped.
            const bool bottomApex = profile[i].r <= 0.0f;
            const bool topApex = profile[i + 1].r <= 0.0f;
            if (bottomApex && topApex) continue;
            const auto bl = vertex(ringPoint(i, j), normalAt(n0, j), tA0.x, tA0.y);
            const auto br = vertex(ringPoint(i, j + 1), normalAt(n0, j + 1), tB0.x, tB0.y);
            const auto tr = vertex(ringPoint(i + 1, j + 1), normalAt(n1, j + 1), tB1.x, tB1.y);
            const auto tl = vertex(ringPoint(i + 1, j), normalAt(n1, j), tA1.x, tA1.y);
            if (bottomApex) {
                triangle(bl, tr, tl);
            } else if (topApex) {
                triangle(bl, br, tr);
            } else {
                quad(bl, br, tr, tl);
            }
        }
    }
    // Flat caps where the profile does not end on the axis.
    auto cap = [&](const ProfilePoint& p, bool top) {
        // Ends on the axis are already closed by the apex triangles. Other ends get a disc with
        // its own ±Y vertices, whose UVs form a circle centred in the cell.
        if (p.r <= 0.0f) return;
        const Vector3 n = top ? Vector3::UNIT_Y : Vector3::NEGATIVE_UNIT_Y;
        const Vector2 tc = cellUv(0.5f, 0.5f);
        const auto centre = vertex(Vector3(0, p.y, 0), n, tc.x, tc.y);
        std::vector<Ogre::uint32> ring;
        for (int j = 0; j < segments; ++j) {
            const float a = phase + Ogre::Math::TWO_PI * float(j) / float(segments);
            const Vector2 t = cellUv(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a));
            ring.push_back(vertex(Vector3(p.r * std::sin(a), p.y, p.r * std::cos(a)), n, t.x, t.y));
        }
        for (int j = 0; j < segments; ++j) {
            const auto a = ring[j], b = ring[(j + 1) % segments];
            // The bottom disc reverses the winding so it faces −Y.
            if (top) {
                triangle(centre, a, b);
            } else {
                triangle(centre, b, a);
            }
        }
    };
    cap(profile.front(), false);
    cap(profile.back(), true);
}

void MeshBuilder::cylinder(float radius, float y0, float y1, int segments) {
    // One straight band with both ends capped: a closed flat-ended cylinder from y0 to y1.
    lathe({{radius, y0}, {radius, y1}}, segments, false);
}

void MeshBuilder::sphere(const Vector3& centre, float radius, int rings, int segments) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        // Latitude runs from −90° to +90°; rings = 2 gives points at −90°, 0° and 90°.
        const float a = -Ogre::Math::HALF_PI + Ogre::Math::PI * float(i) / float(rings);
        profile.push_back(
            {i == 0 || i == rings ? 0.0f : radius * std::cos(a), radius * std::sin(a)});
    }
    // The sphere is placed by composing place(centre) inside the caller's transform. That
    // transform is restored afterwards, so later primitives are unaffected.
    const Ogre::Matrix4 saved = mTransform;
    mTransform = saved * place(centre);
    lathe(profile, segments, true);
    mTransform = saved;
}

namespace {
// The z component of the 3D cross product; it is positive when b turns counter-clockwise from a.
float cross2(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

bool insideTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    // Strict comparisons: a point lying exactly on an edge does not count as inside, so collinear
    // vertices do not block an ear.
    return cross2(b - a, p - a) > 0 && cross2(c - b, p - b) > 0 && cross2(a - c, p - c) > 0;
}

// Ear clipping of a simple counter-clockwise polygon.
std::vector<int> triangulate(const std::vector<Vector2>& poly) {
    std::vector<int> left(poly.size());
    for (size_t i = 0; i < poly.size(); ++i) left[i] = int(i);
    std::vector<int> out;
    size_t guard = 0;
    // Each successful pass removes one vertex, so a simple n-gon finishes after n − 3 passes.
    while (left.size() > 3 && guard++ < 10000) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            const int ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                      ic = left[(i + 1) % left.size()];
            const Vector2 &a = poly[ia], &b = poly[ib], &c = poly[ic];
            // A vertex where the outline turns right or runs straight (cross ≤ 0) cannot be an ear
            // of a counter-clockwise polygon.
            if (cross2(b - a, c - b) <= 0) continue;
            bool ear = true;
            for (int k : left) {
                if (k != ia && k != ib && k != ic && insideTriangle(poly[k], a, b, c)) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Only the ear's tip leaves; the search then restarts from the beginning of the
            // shrunken list.
            left.erase(left.begin() + long(i));
            clipped = true;
            break;
        }
        // No ear among the remaining vertices means the outline crosses itself or runs clockwise.
        if (!clipped) throw std::invalid_argument("prism: polygon is not simple or not CCW");
    }
    out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}
}  // namespace

void MeshBuilder::prism(const std::vector<Vector2>& shape, float depth) {
    // Outlines drawn clockwise are turned around.
    std::vector<Vector2> polygon = shape;
    float area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        // Shoelace sum, twice the signed area: the square (0,0), (1,0), (1,1), (0,1) gives 2, so
        // it stays as it is; a clockwise outline gives a negative sum and is reversed.
        area += cross2(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    if (area < 0) std::reverse(polygon.begin(), polygon.end());
    Vector2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
    for (const Vector2& p : polygon) {
        lo.makeFloor(p);
        hi.makeCeil(p);
    }
    // Front and back faces stretch the whole cell over the polygon's bounding rectangle. The clamp
    // protects a zero-width or zero-height outline from division by zero.
    const Vector2 extent(std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f));
    auto faceUv = [&](const Vector2& p) {
        // v is flipped so the polygon's top maps to v = 0, as on box faces.
        return cellUv((p.x - lo.x) / extent.x, 1.0f - (p.y - lo.y) / extent.y);
    };
    const std::vector<int> tris = triangulate(polygon);
    const float hz = depth * 0.5f;
    // Each cap gets its own vertices for flat normals. The back cap swaps two indices of every
    // triangle so it faces −Z.
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? hz : -hz;
        const Vector3 n = side == 0 ? Vector3::UNIT_Z : Vector3::NEGATIVE_UNIT_Z;
        std::vector<Ogre::uint32> ids;
        for (const Vector2& p : polygon) {
            const Vector2 t = faceUv(p);
            ids.push_back(vertex(Vector3(p.x, p.y, z), n, t.x, t.y));
        }
        for (size_t i = 0; i < tris.size(); i += 3) {
            if (side == 0) {
                triangle(ids[tris[i]], ids[tris[i + 1]], ids[tris[i + 2]]);
            } else {
                triangle(ids[tris[i]], ids[tris[i + 2]], ids[tris[i + 1]]);
            }
        }
    }
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const Vector2 d = (b - a).normalisedCopy();
        // For a counter-clockwise outline, turning the edge direction clockwise points the wall
        // normal outward.
        const Vector3 n(d.y, -d.x, 0);
        const Vector2 t0 = cellUv(0, 0), t1 = cellUv(1, 1);
        // Each wall is a separate quad spanning the whole cell, with v = 1 on the back edge.
        const auto p0 = vertex(Vector3(a.x, a.y, -hz), n, t0.x, t1.y);
        const auto p1 = vertex(Vector3(b.x, b.y, -hz), n, t1.x, t1.y);
        const auto p2 = vertex(Vector3(b.x, b.y, hz), n, t1.x, t0.y);
        const auto p3 = vertex(Vector3(a.x, a.y, hz), n, t0.x, t0.y);
        quad(p0, p1, p2, p3);
    }
}

void MeshBuilder::tube(const std::vector<Vector3>& path, const std::vector<Vector3>& normals,
                       const std::vector<Vector3>& binormals, float radius, int segments) {
    const size_t n = path.size();
    // n + 1 rings: the last one repeats path[0] with fresh vertices, so its texture coordinates
    // can differ from ring 0. Each ring also repeats its first position at j = segments for the
    // seam.
    std::vector<std::vector<Ogre::uint32>> rings(n + 1);
    for (size_t i = 0; i <= n; ++i) {
        const size_t k = i % n;
        for (int j = 0; j <= segments; ++j) {
            const float a = Ogre::Math::TWO_PI * float(j % segments) / float(segments);
            // dir serves both as the offset and as the vertex normal, so each normal and binormal
            // pair must be unit length and perpendicular.
            const Vector3 dir = normals[k] * std::cos(a) + binormals[k] * std::sin(a);
            // u is the fractional part of 8·i/n, so the cell repeats 8 times along the tube: with
            // n = 160, ring 30 gets 0.5.
            const Vector2 t = cellUv(float(i) / float(n) * 8.0f - std::floor(float(i) / n * 8.0f),
                                     float(j) / segments);
            rings[i].push_back(vertex(path[k] + dir * radius, dir, t.x, t.y));
        }
    }
    // Quads join ring i to ring i + 1 only; there are no end caps, since the path closes on
    // itself.
    for (size_t i = 0; i < n; ++i) {
        for (int j = 0; j < segments; ++j) {
            quad(rings[i][j], rings[i][j + 1], rings[i + 1][j + 1], rings[i + 1][j]);
        }
    }
}

Ogre::AxisAlignedBox MeshBuilder::bounds() const {
    Ogre::AxisAlignedBox box;
    // Positions are stored already transformed and scaled. A builder with no vertices returns the
    // engine's null box.
    for (const auto& [name, p] : mParts) {
        for (const Vertex& v : p.vertices) box.merge(v.position);
    }
    return box;
}

Ogre::MeshPtr MeshBuilder::build(const std::string& name, const Ogre::SkeletonPtr& skeleton) {
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, "General");
    float radius = 0.0f;
    // Parts follow mOrder, the order in which their materials were first used, so submesh order is
    // deterministic. Parts without triangles produce no submesh.
    for (const std::string& material : mOrder) {
        const Part& p = mParts.at(material);
        if (p.indices.empty()) continue;
        Ogre::SubMesh* sub = mesh->createSubMesh();
        sub->useSharedVertices = false;
        // The engine keeps a submesh's material only when it exists; the real
        // ones come from our scripts at run time, so a stand-in will do here.
        auto& materials = Ogre::MaterialManager::getSingleton();
        if (!materials.resourceExists(material, "General")) materials.create(material, "General");
        sub->setMaterialName(material, "General");
        sub->vertexData = new Ogre::VertexData();
        sub->vertexData->vertexStart = 0;
        sub->vertexData->vertexCount = p.vertices.size();
        // Positions and normals in one buffer, texture coordinates in another:
        // skinned meshes are deformed in software and the engine copies only
        // the first buffer per frame.
        Ogre::VertexDeclaration* decl = sub->vertexData->vertexDeclaration;
        // offset sums the element sizes, 24 bytes, and then serves as the vertex size of buffer 0.
        size_t offset = 0;
        offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
        offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
        decl->addElement(1, 0, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
        std::vector<float> geometry, texcoords;
        geometry.reserve(p.vertices.size() * 6);
        texcoords.reserve(p.vertices.size() * 2);
        for (const Vertex& v : p.vertices) {
            geometry.insert(geometry.end(), {v.position.x, v.position.y, v.position.z, v.normal.x,
                                             v.normal.y, v.normal.z});
            texcoords.insert(texcoords.end(), {v.uv.x, v.uv.y});
            // The bounding sphere is centred on the model origin, not on the box centre.
            radius = std::max(radius, v.position.length());
        }
        auto& buffers = Ogre::HardwareBufferManager::getSingleton();
        auto vbuf = buffers.createVertexBuffer(offset, p.vertices.size(),
                                               Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        vbuf->writeData(0, vbuf->getSizeInBytes(), geometry.data(), true);
        auto tbuf = buffers.createVertexBuffer(2 * sizeof(float), p.vertices.size(),
                                               Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        tbuf->writeData(0, tbuf->getSizeInBytes(), texcoords.data(), true);
        sub->vertexData->vertexBufferBinding->setBinding(0, vbuf);
        sub->vertexData->vertexBufferBinding->setBinding(1, tbuf);

        // 16-bit indices are used while every vertex index fits, as with the crate's 24 vertices;
        // larger parts switch to 32 bits.
        const bool wide = p.vertices.size() > 65535;
        auto ibuf = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
            wide ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT,
            p.indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        if (wide) {
            ibuf->writeData(0, ibuf->getSizeInBytes(), p.indices.data(), true);
        } else {
            // Narrowing copy into 16-bit indices, which the check above keeps from overflowing.
            std::vector<Ogre::uint16> shortIndices(p.indices.begin(), p.indices.end());
            ibuf->writeData(0, ibuf->getSizeInBytes(), shortIndices.data(), true);
        }
        sub->indexData->indexBuffer = ibuf;
        sub->indexData->indexStart = 0;
        sub->indexData->indexCount = p.indices.size();

        if (skeleton) {
            for (size_t i = 0; i < p.vertices.size(); ++i) {
                Ogre::VertexBoneAssignment vba;
                vba.vertexIndex = static_cast<unsigned int>(i);
                // Each vertex follows exactly one bone at full weight. The unset bone −1 falls
                // back to bone 0.
                vba.boneIndex = static_cast<unsigned short>(std::max(p.vertices[i].bone, 0));
                vba.weight = 1.0f;
                sub->addBoneAssignment(vba);
            }
        }
    }
    mesh->_setBounds(bounds(), false);
    mesh->_setBoundingSphereRadius(radius);
    if (skeleton) {
        Ogre::SkeletonPtr skel = skeleton;
        mesh->_notifySkeleton(skel);
    }
    // The edge list is what stencil shadow volumes are built from. It assumes the closed solids
    // that every primitive here produces.
    mesh->buildEdgeList();
    return mesh;
}

void MeshBuilder::write(const std::string& directory, const std::string& name,
                        const Ogre::SkeletonPtr& skeleton) {
    Ogre::MeshPtr mesh = build(name, skeleton);
    Ogre::MeshSerializer serializer;
    serializer.exportMesh(mesh.get(), directory + "/" + name);
    // The mesh leaves the manager after export, so its name is free for a later build.
    Ogre::MeshManager::getSingleton().remove(mesh);
}

}  // namespace bwmedia
