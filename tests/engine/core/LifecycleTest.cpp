// Lifecycle order, deferred destruction, scene loads and objects kept across loads.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "tests/support/TestSupport.h"

namespace {
// Records lifecycle hooks as text and checks the order in which the engine runs them. The tracing
// components append id:hook entries to this shared list; the fixture clears it before each test,
// and some tests clear it again to look at one frame or case alone. Scenes are built or loaded,
// frames are stepped, and the list is then searched or compared whole. Much of it rests on
// deferral: destruction and Scenes::Load take effect when a frame ends, and a component starts on
// a frame after it was added.
std::vector<std::string> trace;

class Probe : public Component {
 public:
  explicit Probe(std::string id) : id_(std::move(id)) {}
  void OnCreate() override { trace.push_back(id_ + ":create"); }
  void OnEnable() override { trace.push_back(id_ + ":enable"); }
  void OnStart() override { trace.push_back(id_ + ":start"); }
  void OnUpdate() override { trace.push_back(id_ + ":update"); }
  void OnDisable() override { trace.push_back(id_ + ":disable"); }
  void OnDestroy() override { trace.push_back(id_ + ":destroy"); }
  std::string id_;
};

class Counter : public Component {
 public:
  int updates = 0, fixed = 0;
  void OnUpdate() override { ++updates; }
  void OnFixedUpdate() override { ++fixed; }
};

// Logs its per-frame hooks; its next update may run one action (destroying or adding others).
class Stepper : public Component {
 public:
  explicit Stepper(std::string id) : id_(std::move(id)) {}
  void OnFixedUpdate() override { trace.push_back(id_ + ":fixed"); }
  void OnUpdate() override {
    trace.push_back(id_ + ":update");
    // exchange empties next before the call, so the action runs once; f keeps the closure alive
    // while it runs, even if the action were to assign next again.
    if (auto f = std::exchange(next, nullptr)) f();
  }
  void OnLookAtPass() override { trace.push_back(id_ + ":look"); }
  std::function<void()> next;
  std::string id_;
};

// Destroys its own node at creation, as duplicate singletons do.
class SelfRemover : public Component {
 public:
  void OnCreate() override {
    trace.push_back("remover:create");
    // Called from inside OnCreate, when enable and start are still to come; the two hooks below
    // are there to show up in the trace should they run anyway.
    Node::Destroy(GetNode());
  }
  void OnEnable() override { trace.push_back("remover:enable"); }
  void OnStart() override { trace.push_back("remover:start"); }
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    trace.clear();
  }
  // Gives the position of the first match, or -1 for an entry that is missing.
  static int IndexOf(const std::string& s) {
    for (size_t i = 0; i < trace.size(); ++i)
      if (trace[i] == s) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(LifecycleTest, SceneBuildCreatesAllBeforeAnyStartAndStartsBeforeFirstUpdate) {
  Scenes::BuildNow([](Scene& s) {
    s.CreateNode("a")->AddComponent<Probe>("a");
    s.CreateNode("b")->AddComponent<Probe>("b");
    EXPECT_TRUE(trace.empty()) << "hooks must wait for the whole scene";
  });
  // Create and enable are paired per component, not done in two passes: a is enabled before b is
  // created.
  EXPECT_EQ(trace, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
  Frames(1);
  EXPECT_LT(IndexOf("b:start"), IndexOf("a:update"));
  EXPECT_LT(IndexOf("a:start"), IndexOf("a:update"));
  // Adjacent starts show that both components start in one go, with no update of a between them.
  EXPECT_EQ(IndexOf("b:start") - IndexOf("a:start"), 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheSubtree) {
  Node* parent = nullptr;
  Scenes::BuildNow([&](Scene& s) {
    parent = s.CreateNode("parent");
    parent->AddComponent<Probe>("p");
    s.CreateNode("child", parent)->AddComponent<Probe>("c");
  });
  Frames(1);
  // A Ref does not keep its node alive and turns false once the node is destroyed, so it can show
  // the moment of destruction where the raw pointer cannot.
  Ref<Node> weakParent = parent;
  Node::Destroy(parent);
  EXPECT_TRUE(weakParent) << "still alive until the frame ends";
  EXPECT_EQ(IndexOf("p:destroy"), -1);
  Frames(1);
  EXPECT_FALSE(weakParent);
  EXPECT_NE(IndexOf("c:destroy"), -1);
  EXPECT_LT(IndexOf("p:disable"), IndexOf("p:destroy"));
  EXPECT_EQ(Node::Find("child"), nullptr);
}

// Lookups are kept between calls: they must follow components coming and going.
class SpecialProbe : public Probe {
 public:
  SpecialProbe() : Probe("special") {}
};

TEST_F(LifecycleTest, GetComponentFollowsComponentsAddedAndDestroyed) {
  Node* n = nullptr;
  Scenes::BuildNow([&](Scene& s) { n = s.CreateNode("n"); });
  // Asked before anything is added, so that a lookup which remembers its misses has to notice the
  // additions below.
  EXPECT_EQ(n->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(n->GetComponent<Counter>(), nullptr);
  Counter* counter = n->AddComponent<Counter>();
  EXPECT_EQ(n->GetComponent<Counter>(), counter) << "a component added after a miss";
  EXPECT_EQ(n->GetComponent<Probe>(), nullptr);
  // Added ahead of the plain Probe, so a search by the base type meets the derived one first.
  SpecialProbe* special = n->AddComponent<SpecialProbe>();
  Probe* plain = n->AddComponent<Probe>("plain");
  EXPECT_EQ(n->GetComponent<Probe>(), special) << "the first that is one, derived types included";
  EXPECT_EQ(n->GetComponent<SpecialProbe>(), special);
  EXPECT_EQ(n->GetComponent<const Counter>(), counter);
  EXPECT_EQ(counter->GetComponent<Probe>(), special) << "through a component as through its node";
  Frames(1);
  Component::Destroy(special);
  EXPECT_EQ(n->GetComponent<Probe>(), special) << "still there until the frame ends";
  Frames(1);
  // With special gone, the search by base type moves on to the next match.
  EXPECT_EQ(n->GetComponent<Probe>(), plain);
  EXPECT_EQ(n->GetComponent<SpecialProbe>(), nullptr);
  EXPECT_EQ(n->GetComponent<Counter>(), counter);
}

TEST_F(LifecycleTest, ComponentDestroyedInCreateGetsNoFurtherHooks) {
  Scenes::BuildNow([](Scene& s) { s.CreateNode("dup")->AddComponent<SelfRemover>(); });
  Frames(2);
  EXPECT_EQ(trace, std::vector<std::string>{"remover:create"});
  EXPECT_EQ(Node::Find("dup"), nullptr);
}

TEST_F(LifecycleTest, PerFrameHooksRunInCreationOrderWhileComponentsComeAndGoMidPass) {
  Stepper *a = nullptr, *b = nullptr, *d = nullptr;
  Node* c = nullptr;
  Scenes::BuildNow([&](Scene& s) {
    Node* na = s.CreateNode("a");
    na->AddComponent<Component>();  // default hooks only: must not disturb the others
    a = na->AddComponent<Stepper>("a");
    b = s.CreateNode("b")->AddComponent<Stepper>("b");
    c = s.CreateNode("c");
    c->AddComponent<Component>();
    d = s.CreateNode("d")->AddComponent<Stepper>("d");
  });
  using Frame = std::vector<std::string>;
  auto step = [] {
    trace.clear();
    Frames(1);
    return trace;
  };
  // Each hook runs over all the components before the next hook begins, and a default frame holds
  // one fixed step.
  EXPECT_EQ(step(), (Frame{"a:fixed", "b:fixed", "d:fixed", "a:update", "b:update", "d:update", "a:look", "b:look",
                           "d:look"}));
  // b destroys d (gone from this very pass on) and adds e (first hooks once started, next frame).
  b->next = [&] {
    Component::Destroy(d);
    c->AddComponent<Stepper>("e");
  };
  // d's fixed step came before b's update removed it, so it is listed; its update and look passes
  // were still ahead and are skipped.
  EXPECT_EQ(step(), (Frame{"a:fixed", "b:fixed", "d:fixed", "a:update", "b:update", "a:look", "b:look"}));
  EXPECT_EQ(step(), (Frame{"a:fixed", "b:fixed", "e:fixed", "a:update", "b:update", "e:update", "a:look", "b:look",
                           "e:look"}));
  // Destroying the first and adding again keeps the others' order.
  a->next = [&] {
    Component::Destroy(a);
    c->AddComponent<Stepper>("f");
  };
  step();
  EXPECT_EQ(step(), (Frame{"b:fixed", "e:fixed", "f:fixed", "b:update", "e:update", "f:update", "b:look", "e:look",
                           "f:look"}));
}

TEST_F(LifecycleTest, AComponentStartsOnTheFirstFrameItIsActiveAndEnabledHoweverItGetsThere) {
  // Each way a waiting component becomes active and enabled: its own flag, its node, an
  // ancestor, a new active parent; it starts on the next frame, before its first update.
  struct Case {
    const char* what;
    // hold keeps the component from starting and release lifts that; both receive all three
    // objects so that each case can act on the one it needs.
    std::function<void(Node* parent, Node* node, Component* c)> hold, release;
  };
  const Case cases[] = {
      {"its own flag", [](Node*, Node*, Component* c) { c->SetEnabled(false); },
       [](Node*, Node*, Component* c) { c->SetEnabled(true); }},
      {"its node", [](Node*, Node* n, Component*) { n->SetActive(false); },
       [](Node*, Node* n, Component*) { n->SetActive(true); }},
      {"an ancestor", [](Node* p, Node*, Component*) { p->SetActive(false); },
       [](Node* p, Node*, Component*) { p->SetActive(true); }},
      {"a new active parent",
       [](Node* p, Node* n, Component*) {
         p->SetActive(false);
         n->SetParent(p, false);
       },
       [](Node*, Node* n, Component*) { n->SetParent(nullptr, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one probe id, so IndexOf would otherwise find entries left by the case
    // before.
    trace.clear();
    Node* parent = Node::Create("parent");
    Node* node = Node::Create("node");
    node->SetParent(parent, false);
    Frames(1);
    auto* probe = node->AddComponent<Probe>("late");
    // Applied before any frame has run since the component was added, so it has had no chance to
    // start.
    c.hold(parent, node, probe);
    Frames(3);
    EXPECT_EQ(IndexOf("late:start"), -1) << "waits while inactive";
    EXPECT_FALSE(probe->HasStarted());
    c.release(parent, node, probe);
    Frames(1);
    EXPECT_TRUE(probe->HasStarted());
    // Checked apart from the order, because the -1 of a missing entry would satisfy the less-than
    // below.
    EXPECT_NE(IndexOf("late:start"), -1);
    EXPECT_LT(IndexOf("late:start"), IndexOf("late:update"));
    Node::Destroy(parent);
    // The last case leaves the node outside its parent, so it needs a Destroy of its own; in the
    // others it is already going with the parent, and the second request must do no harm.
    Node::Destroy(node);
    Frames(1);
  }
}

TEST_F(LifecycleTest, InactiveNodesAreNotUpdatedAndActivationRunsEnableHooks) {
  Node* n = nullptr;
  Counter* c = nullptr;
  Scenes::BuildNow([&](Scene& s) {
    n = s.CreateNode("n");
    c = n->AddComponent<Counter>();
    n->AddComponent<Probe>("n");
  });
  Frames(3);
  EXPECT_EQ(c->updates, 3);
  // One fixed step per frame at the default length, so three frames give three.
  EXPECT_EQ(c->fixed, 3);
  n->SetActive(false);
  EXPECT_NE(IndexOf("n:disable"), -1);
  EXPECT_EQ(Node::Find("n"), nullptr) << "lookups see active nodes only";
  Frames(3);
  EXPECT_EQ(c->updates, 3);
  n->SetActive(true);
  // SetActive runs the hook before it returns, with no frame in between.
  EXPECT_EQ(trace.back(), "n:enable");
  Frames(1);
  EXPECT_EQ(c->updates, 4);
}

TEST_F(LifecycleTest, SceneLoadIsDeferredAndKeepsMarkedNodes) {
  Scenes::Register(0, "menu", [](Scene& s) {
    s.CreateNode("menuThing")->AddComponent<Probe>("menu");
    Node* keeper = s.CreateNode("keeper");
    keeper->AddComponent<Probe>("keeper");
    keeper->KeepAcrossLoads();
  });
  Scenes::Register(1, "match", [](Scene& s) { s.CreateNode("matchThing")->AddComponent<Probe>("match"); });
  // LoadNow takes effect at once, where Load waits; the frame after it lets the menu's probes
  // start before the trace is cleared.
  Scenes::LoadNow(0);
  Frames(1);
  trace.clear();
  Scenes::Load(1);
  EXPECT_NE(Node::Find("menuThing"), nullptr) << "a load waits for the end of the frame";
  EXPECT_EQ(Scenes::ActiveIndex(), 0);
  Frames(1);
  EXPECT_EQ(Scenes::ActiveIndex(), 1);
  EXPECT_EQ(Node::Find("menuThing"), nullptr);
  EXPECT_NE(Node::Find("keeper"), nullptr);
  EXPECT_NE(Node::Find("matchThing"), nullptr);
  EXPECT_NE(IndexOf("menu:destroy"), -1);
  EXPECT_EQ(IndexOf("keeper:destroy"), -1);
  // The old scene's probe is torn down before the new scene's is created, so the two do not
  // overlap.
  EXPECT_LT(IndexOf("menu:destroy"), IndexOf("match:create"));
  // An unknown index is reported by the call itself, with no frame needed.
  Scenes::Load(7);
  EXPECT_TRUE(Log::Contains("Scene 7 is not registered"));
}

TEST_F(LifecycleTest, RefReadsNullOnceTheTargetIsGone) {
  Probe* p = nullptr;
  Scenes::BuildNow([&](Scene& s) { p = s.CreateNode("x")->AddComponent<Probe>("x"); });
  Ref<Probe> ref = p;
  EXPECT_EQ(ref.Get(), p);
  Component::Destroy(p);
  Frames(1);
  EXPECT_EQ(ref.Get(), nullptr);
  // A new object reusing the slot must not revive the handle.
  Scenes::BuildNow([&](Scene& s) { s.CreateNode("y")->AddComponent<Probe>("y"); });
  EXPECT_EQ(ref.Get(), nullptr);
}
}  // namespace
