/*
 * Hands the engine's types, grouped by subject, to the variadic template Register, which is the
 * whole of the work done here. The calls run in the order written and keep no state, check no
 * result and have no guard against a second run, so the header's promise that a repeat is fine
 * rests on Register itself. A new component or asset needs its name in one of these calls and its
 * header among the includes.
 */
#include "engine/register_types.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/camera_rig.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/image.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/layout_groups.h"
#include "engine/canvas/masks.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/recycling_list.h"
#include "engine/canvas/scroll_view.h"
#include "engine/canvas/sorting_group.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_particles.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_source.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/spline_path.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/crowd.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/render/trail.h"
#include "engine/render/walker.h"
#include "engine/scene/data_asset.h"
#include "engine/text/font.h"
#include "engine/text/text_mesh.h"
#include "engine/timeline/timeline.h"
#include "engine/video/video_player.h"

namespace Engine {

// The types are template arguments, so a renamed or deleted one stops the build here instead of
// going missing when content is loaded.
void RegisterTypes() {
    Register<DataAsset>();
    Register<Font, Sprite, UiMaterial>();
    Register<RectTransform, Canvas, CanvasScaler, CanvasGroup, RectMask, Mask, SortingGroup>();
    Register<Graphic, Image, RawImage, Text, DistanceFieldText, Shadow, Outline, UiParticles>();
    Register<LayoutElement, LayoutGroup, HorizontalOrVerticalLayoutGroup, HorizontalLayoutGroup, VerticalLayoutGroup,
             GridLayoutGroup, ContentSizeFitter, AspectRatioFitter>();
    Register<EventSystem, InputModule, GraphicRaycaster>();
    Register<Selectable, Button, Toggle, ToggleGroup, Slider, ScrollView, RecyclingList, ListRowText, InputField>();
    Register<BoxCollider, RigidBody>();
    Register<NavMeshSurface, NavMeshSource, NavAgent, SplinePath>();
    Register<PlayableAsset, TimelineAsset, PlayableDirector>();
    Register<AudioClip, AudioMixerGroup, AudioMixer, AudioSource, AudioListener>();
    Register<AnimationClip, ClipPlayer, AnimatorController, StateBehaviour, Animator>();
    Register<VirtualCamera, FollowZoom, CameraBrain>();
    Register<Texture, Mesh, Material>();
    // Qualified because the shapes sit in a namespace of their own, where short names such as Box
    // cannot clash with the engine's.
    Register<Shapes::Shape, Shapes::Box, Shapes::Cylinder, Shapes::Cone, Shapes::Sphere, Shapes::Torus, Shapes::Wedge,
             Shapes::Extrusion, Shapes::Ribbon, Shapes::Model>();
    // Crowd::Path and Crowd::Palette have Describe functions too but are not listed, being used as
    // the element types of Crowd's own fields. Component, which Camera, BlobShadow and Crowd name
    // as their base, is not listed either.
    Register<Camera, MeshRenderer, Light, BlobShadow, ParticleSystem, Trail, Walker, Crowd>();
    Register<TextMesh>();
    Register<VideoClip, VideoPlayer>();
}

}  // namespace Engine
