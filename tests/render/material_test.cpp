// Materials: named parameters, the main colour and depth-test aliases, copies, and the
// mesh renderer's material list and private copy.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/headless.h"
#include "tests/support/log_capture.h"

namespace {

using engine::Material;

// Checks how materials store named parameters and how mesh renderers share or copy materials.
// Floats, colours and vectors are looked up by name and give the caller's fallback when unset,
// while some names lead to real fields such as the main colour and the depth test. A mesh renderer
// refers to a shared material until its private one is asked for, and from then on reports the
// private one in its place. The tests compare pointers where identity matters and values where a
// copy is enough.
TEST(MaterialTest, NamedParametersStoreReadBackAndFallBack) {
    auto m = Material::Create();
    EXPECT_FALSE(m->HasFloat("_Glossiness"));
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness", 0.25f), 0.25f);
    m->SetFloat("_Glossiness", 0.7f);
    m->SetFloat("_Glossiness", 0.8f);  // overwrites
    EXPECT_TRUE(m->HasFloat("_Glossiness"));
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.8f);

    const glm::vec4 tint(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(m->GetColor("_Tint", glm::vec4(1.f)), glm::vec4(1.f));
    m->SetColor("_Tint", tint);
    EXPECT_EQ(m->GetColor("_Tint"), tint);
    EXPECT_FALSE(m->HasVector("_Tint")) << "colours and vectors are separate";

    m->SetVector("_Speed", {1.f, 2.f, 0.f, 0.f});
    EXPECT_EQ(m->GetVector("_Speed"), glm::vec4(1.f, 2.f, 0.f, 0.f));
    EXPECT_EQ(m->GetVector("_Missing", glm::vec4(9.f)), glm::vec4(9.f));
}

TEST(MaterialTest, MainColourAnswersToBothShaderNames) {
    // Both names are aliases of the color field, so the check goes both ways: setting by name
    // changes the field, and setting the field changes what the name returns. HasColor is true
    // before anything is set by name.
    for (const char* name : {"_Color", "_BaseColor"}) {
        SCOPED_TRACE(name);
        auto m = Material::Create({1.f, 1.f, 1.f, 1.f});
        EXPECT_TRUE(m->HasColor(name));
        m->SetColor(name, {0.5f, 0.f, 0.f, 1.f});
        EXPECT_EQ(m->color, glm::vec4(0.5f, 0.f, 0.f, 1.f));
        m->color = {0.f, 0.f, 1.f, 1.f};
        EXPECT_EQ(m->GetColor(name), m->color);
    }
}

TEST(MaterialTest, ZTestFloatSetsTheDepthTestAndRefusesBadValues) {
    struct Case {
        float value;
        engine::CompareFunction expected;
        bool warns;
    };
    // The refused values 9 and -1 lie outside the accepted range at either end. They leave the new
    // material's LessEqual in place and log one warning each.
    const Case cases[] = {
        {8.f, engine::CompareFunction::Always, false},
        {4.f, engine::CompareFunction::LessEqual, false},
        {0.f, engine::CompareFunction::Disabled, false},
        {9.f, engine::CompareFunction::LessEqual, true},
        {-1.f, engine::CompareFunction::LessEqual, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The name is there for the log check, since the warning must tell which material was
        // given the bad value.
        auto m = Material::Create({1.f, 1.f, 1.f, 1.f}, "arrow");
        testsupport::LogCapture log;
        m->SetFloat("_ZTest", c.value);
        EXPECT_EQ(m->depthTest, c.expected);
        EXPECT_EQ(log.Count(engine::log::Level::Warning, "arrow"), c.warns ? 1 : 0);
        // Reading the parameter back gives the number of the depth test in force, not the number
        // last passed in, so a refused 9 does not come back as 9.
        EXPECT_FLOAT_EQ(m->GetFloat("_ZTest"), static_cast<float>(static_cast<int>(c.expected)));
    }
}

TEST(MaterialTest, CloneCopiesEverythingAndSharesNothing) {
    auto m = Material::Create({0.2f, 0.3f, 0.4f, 1.f}, "ground");
    m->tiling = {4.f, 2.f};
    m->offset = {0.5f, 0.f};
    m->blend = engine::BlendMode::Additive;
    m->SetFloat("_Exposure", 1.3f);
    auto copy = m->Clone();
    EXPECT_EQ(copy->name, "ground");
    EXPECT_EQ(copy->tiling, m->tiling);
    EXPECT_EQ(copy->offset, m->offset);
    EXPECT_EQ(copy->blend, m->blend);
    EXPECT_FLOAT_EQ(copy->GetFloat("_Exposure"), 1.3f);
    // Changes the copy after cloning and then looks at the original: a named parameter and a plain
    // field must both keep their old values, which would fail if the two shared storage.
    copy->SetFloat("_Exposure", 0.1f);
    copy->color = glm::vec4(1.f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Exposure"), 1.3f);
    EXPECT_EQ(m->color, glm::vec4(0.2f, 0.3f, 0.4f, 1.f));
}

class MeshRendererMaterialTest : public testsupport::HeadlessTest {};

// The first call to material() gives the renderer its own copy, and later calls return that same
// copy. Both changes made to a must therefore end up in one material, while b and the shared one
// stay white.
TEST_F(MeshRendererMaterialTest, PrivateCopyLeavesTheSharedMaterialAlone) {
    auto shared = Material::Create({1.f, 1.f, 1.f, 1.f});
    auto& a = world().CreateObject("a").AddComponent<engine::MeshRenderer>();
    auto& b = world().CreateObject("b").AddComponent<engine::MeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    a.material().SetColor("_BaseColor", {1.f, 0.f, 0.f, 1.f});
    a.material().SetFloat("_Glow", 2.f);  // the same copy on the second call
    EXPECT_EQ(shared->color, glm::vec4(1.f));
    EXPECT_EQ(b.sharedMaterial(), shared);
    // After the copy is made, sharedMaterial() returns it, so a no longer refers to the material
    // it was given.
    EXPECT_NE(a.sharedMaterial(), shared);
    EXPECT_EQ(a.sharedMaterial()->color, glm::vec4(1.f, 0.f, 0.f, 1.f));
    EXPECT_FLOAT_EQ(a.sharedMaterial()->GetFloat("_Glow"), 2.f);

    auto& empty = world().CreateObject("c").AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(empty.sharedMaterial(), nullptr);
    // With no material to copy, material() creates one and installs it, so a caller may use the
    // reference without first checking for a material.
    empty.material().color = {0.f, 1.f, 0.f, 1.f};  // made on demand
    ASSERT_NE(empty.sharedMaterial(), nullptr);
    EXPECT_EQ(empty.sharedMaterial()->color, glm::vec4(0.f, 1.f, 0.f, 1.f));
}

TEST_F(MeshRendererMaterialTest, LastSlotCanBeSwappedAndRestored) {
    auto skin = Material::Create({1.f, 1.f, 1.f, 1.f}, "skin");
    auto god = Material::Create({1.f, 0.8f, 0.f, 1.f}, "god");
    auto& r = world().CreateObject("model").AddComponent<engine::MeshRenderer>();
    r.SetSharedMaterials({Material::Create(), skin});
    // A local copy of the list; changes to it reach the renderer through SetSharedMaterials.
    auto list = r.sharedMaterials();
    // Keeps hold of the old material before its slot is overwritten, as it is needed to undo the
    // swap.
    const auto before = list.back();
    list.back() = god;
    r.SetSharedMaterials(list);
    EXPECT_EQ(r.sharedMaterials().back()->name, "god");
    list.back() = before;
    r.SetSharedMaterials(list);
    // Compares pointers, not names: restoring must bring back the very same material, not an equal
    // copy, and the list must still have two slots.
    EXPECT_EQ(r.sharedMaterials().back(), skin);
    EXPECT_EQ(r.sharedMaterials().size(), 2u);
}

}  // namespace
