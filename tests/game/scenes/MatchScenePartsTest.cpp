// The builders hand the views typed references to the objects they made: each one is the
// object of the scene it stands for, and they go with their scene.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Prefs.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/ball/EffectManager.h"
#include "game/ball/FootBallScript.h"
#include "game/run/HeadlessMatch.h"
#include "game/bot/MatchStats.h"
#include "game/content/MenuModels.h"
#include "game/frontend/UIManager.h"
#include "game/match/ControlManager.h"
#include "game/model/Match.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/FootballerBuilder.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MatchAudio.h"
#include "game/scenes/MatchFeedback.h"
#include "game/scenes/MatchSceneParts.h"
#include "tests/support/TestSupport.h"

namespace {
using MatchSceneWiring = EngineTest;

template <class T>
T* Named(const char* name) {
  Node* n = Node::Find(name);
  return n ? n->GetComponent<T>() : nullptr;
}

TEST_F(MatchSceneWiring, EveryPartIsTheSceneObjectItStandsFor) {
  const MatchSession session = StartMatch(MatchOptions{}, false);
  const MatchSceneParts* parts = MatchSceneParts::Instance();
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(parts->ball.Get(), Node::Find("Ball"));
  EXPECT_EQ(parts->football.Get(), Named<FootBallScript>("Ball"));
  EXPECT_EQ(parts->camera.Get(), Node::FindWithTag("MainCamera"));
  EXPECT_EQ(parts->controls.Get(), Named<ControlManager>("ControlManager"));
  EXPECT_EQ(parts->effects.Get(), Named<EffectManager>("EffectManager"));
  EXPECT_EQ(parts->joystick.Get(), Named<FloatingJoystick>("Floating Joystick"));
  EXPECT_EQ(parts->feedback.Get(), Named<MatchFeedback>("MatchFeedback"));
  EXPECT_EQ(parts->indicator.Get(), Node::Find("CurrentPlayerIndicator"));
  EXPECT_EQ(parts->stats.Get(), session.stats);
  // What the HUD and the builder handed on.
  ASSERT_NE(parts->controls.Get(), nullptr);
  EXPECT_EQ(parts->controls->josttick_obj, Node::Find("Floating Joystick"));
  EXPECT_EQ(parts->feedback->ball, Node::Find("Ball"));
  EXPECT_EQ(parts->feedback->camera, Node::FindWithTag("MainCamera"));
  ASSERT_NE(Named<MatchAudio>("MatchAudio"), nullptr);
  EXPECT_EQ(Named<MatchAudio>("MatchAudio")->ball, Node::Find("Ball"));

  // Both teams, each footballer once, with the animated model under its own root.
  ASSERT_EQ(parts->footballers.size(), 2u * match::kPlayersPerTeam);
  std::set<Node*> roots;
  for (const MatchSceneParts::Footballer& f : parts->footballers) {
    Node* root = f.root.Get();
    ASSERT_NE(root, nullptr);
    roots.insert(root);
    EXPECT_EQ(root, Node::Find(scenes::FootballerName(f.team, f.id)));
    EXPECT_EQ(parts->FootballerRoot(f.team, f.id), root);
    const auto* p = root->GetComponent<PlayerScript>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Team, f.team);
    EXPECT_EQ(p->playeID, f.id);
    ASSERT_NE(f.model.Get(), nullptr);
    EXPECT_EQ(f.model->Root(), root);
    EXPECT_EQ(f.anim.Get(), f.model->GetComponent<Animator>());
    EXPECT_NE(f.anim.Get(), nullptr);
  }
  EXPECT_EQ(roots.size(), parts->footballers.size());
  EXPECT_EQ(parts->FootballerRoot(match::kTeamA, match::kPlayersPerTeam), nullptr);

  // The result page counts with the run's statistics instead of a second watcher.
  Frames(2);
  EXPECT_EQ(parts->feedback->GetComponent<MatchStats>(), nullptr);
}

TEST_F(MatchSceneWiring, TheMatchsPartsGoWithItsSceneAndTheMenuIsTheLoadedOne) {
  StartMatch(MatchOptions{}, false);
  ASSERT_NE(MatchSceneParts::Instance(), nullptr);
  Scenes::LoadNow(scenes::kMenu);
  Frames(1);
  EXPECT_EQ(MatchSceneParts::Instance(), nullptr);
  ASSERT_NE(UIManager::Instance(), nullptr);
  EXPECT_EQ(UIManager::Instance(), Named<UIManager>("UIManager"));
}

TEST_F(MatchSceneWiring, MenuModelsHoldTheirOwnAnimators) {
  Prefs::SetInt("FTL", 1);  // a returning player: the main menu, not the language panel
  StartMenu();
  Frames(1);
  ASSERT_FALSE(KitModel::All().empty());
  for (const KitModel* km : KitModel::All()) {
    const Animator* anim = km->animator.Get();
    ASSERT_NE(anim, nullptr) << km->GetNode()->name;
    EXPECT_EQ(anim->GetNode()->Parent(), km->GetNode());
  }
  UIManager* ui = UIManager::Instance();
  ASSERT_NE(ui, nullptr);
  // The board is on show with the formation view only.
  ui->teamsformPanel->SetActive(true);
  ui->squad->SetActive(true);
  ASSERT_EQ(FormationBoard::All().size(), 1u);
  const FormationBoard* board = FormationBoard::All()[0];
  const Node* n = board->GetNode();
  ASSERT_EQ(board->figures.size(), static_cast<size_t>(n->ChildCount()));
  for (int i = 0; i < n->ChildCount(); ++i) {
    EXPECT_EQ(board->figures[static_cast<size_t>(i)].node.Get(), n->GetChild(i));
    const Animator* anim = board->figures[static_cast<size_t>(i)].animator.Get();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetNode()->Parent(), n->GetChild(i));
  }
}
}  // namespace
