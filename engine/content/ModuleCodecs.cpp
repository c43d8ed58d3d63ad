/*
 * Registers the value codecs of three engine modules, one function each, so a program can add only
 * the groups it uses. Component types are registered as references; clips and skeleton data as
 * resources.
 */
#include "engine/content/ModuleCodecs.h"

#include <vector>

#include "engine/assets/ValueCodecs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ResourceRefCodec.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

namespace Engine {

void RegisterPhysics2DCodecs() {
    using V = ValueCodecs;
    // A polygon collider's paths: outlines of points.
    V::AddVectorOf<std::vector<Vector2>>();
    // The pairs are listed by hand, so a new body type needs its own entry here.
    V::AddEnum<ERigidbodyType2D>("ERigidbodyType2D", {{"Dynamic", ERigidbodyType2D::Dynamic},
                                                      {"Kinematic", ERigidbodyType2D::Kinematic},
                                                      {"Static", ERigidbodyType2D::Static}});
    V::AddRef<Collider2D>();
    V::AddRef<Rigidbody2D>();
}

void RegisterAudioCodecs() {
    // Goes through the helper of ResourceRefCodec.h, whereas SkeletonData below is registered with
    // ValueCodecs directly.
    AddResourceRef<AudioClip>();
    ValueCodecs::AddRef<AudioSource>();
}

void RegisterSkeletonCodecs() {
    ValueCodecs::AddRef<SkeletonAnimation>();
    ValueCodecs::AddResource<SkeletonData>();
}

}  // namespace Engine
