// The plugin registry and the engine that joins the host and App.
#include <gtest/gtest.h>

#include <QTest>

#include <stdexcept>

#include "engine/engine.h"
#include "engine/engine_errors.h"
#include "engine/method_channel.h"

using namespace zarn::engine;

namespace {

// The interface that services are registered and looked up under. ServiceImpl returns the number
// it was built with, which lets a test tell two registered instances apart.
struct Service {
  virtual ~Service() = default;
  virtual int id() const = 0;
};
struct ServiceImpl : Service {
  explicit ServiceImpl(int i) : i_(i) {}
  int id() const override { return i_; }
  int i_;
};
// Unrelated to Service, so that a lookup can use the right name with the wrong interface.
struct OtherService {
  virtual ~OtherService() = default;
};

// The entry points are plain functions and can't capture, so they report through these globals. A
// test that counts runs sets g_runs back to 0 first.
Engine* g_seenEngine = nullptr;
bool g_sawService = false;
int g_runs = 0;

// Looks up the service while the entry point is running, which shows that what was added before
// the start can be seen from inside it.
void recordingEntry(Engine* engine) {
  ++g_runs;
  g_seenEngine = engine;
  g_sawService = engine->registry().has("svc");
}

void throwingEntry(Engine*) {
  ++g_runs;
  throw std::runtime_error("start-up failed");
}

}  // namespace

TEST(PluginRegistry, FindsServicesByNameAndInterface) {
  PluginRegistry registry;
  EXPECT_FALSE(registry.has("svc"));
  EXPECT_EQ(registry.get<Service>("svc"), nullptr);

  auto impl = std::make_shared<ServiceImpl>(1);
  registry.add<Service>("svc", impl);
  EXPECT_TRUE(registry.has("svc"));
  ASSERT_NE(registry.get<Service>("svc"), nullptr);
  EXPECT_EQ(registry.get<Service>("svc")->id(), 1);
  // Asked for with another interface, or the implementation type, it is not found.
  EXPECT_EQ(registry.get<OtherService>("svc"), nullptr);
  // The lookup goes by the interface given to add<>, not by the object's real type.
  EXPECT_EQ(registry.get<ServiceImpl>("svc"), nullptr);
  EXPECT_EQ(registry.get<Service>("SVC"), nullptr);

  registry.add<Service>("svc", std::make_shared<ServiceImpl>(2));
  EXPECT_EQ(registry.get<Service>("svc")->id(), 2);
  // With one owner left, the local impl, the registry holds no hidden reference to the replaced
  // service.
  EXPECT_EQ(impl.use_count(), 1);  // the replaced one was let go

  // Adding null under a taken name clears that name.
  registry.add<Service>("svc", nullptr);
  EXPECT_FALSE(registry.has("svc"));
  registry.add<Service>("svc", impl);
  registry.remove("svc");
  EXPECT_FALSE(registry.has("svc"));
}

TEST(EngineStart, RunsTheEntryPointOnceWithItself) {
  g_runs = 0;
  Engine engine;
  engine.registry().add<Service>("svc", std::make_shared<ServiceImpl>(1));
  engine.runEntryPoint(&recordingEntry);
  EXPECT_EQ(g_runs, 1);
  EXPECT_EQ(g_seenEngine, &engine);
  EXPECT_TRUE(g_sawService);
  EXPECT_TRUE(engine.entryPointRun());
  // A second call on the same engine does nothing, so the count stays at 1.
  engine.runEntryPoint(&recordingEntry);
  EXPECT_EQ(g_runs, 1);

  // Needs a new engine, since the first has already run its entry point. The count of 1 shows that
  // the function was really entered before its exception was held back.
  Engine failing;
  g_runs = 0;
  EXPECT_NO_THROW(failing.runEntryPoint(&throwingEntry));
  EXPECT_EQ(g_runs, 1);
}

TEST(EngineStart, AppAndHostEndsAreJoined) {
  Engine engine;
  // Both channels share one name but sit on opposite ends, so each call is answered by the other
  // side's handler. The differing reply texts would reveal a call that looped back to its sender.
  MethodChannel hostSide("zarn/incoming", engine.hostMessenger());
  MethodChannel appSide("zarn/incoming", engine.messenger());
  hostSide.setMethodCallHandler([](const MethodCall& call, const MethodResult& r) {
    r.success(QStringLiteral("host got ") + call.method);
  });
  appSide.setMethodCallHandler([](const MethodCall& call, const MethodResult& r) {
    r.success(QStringLiteral("app got ") + call.method);
  });
  QFuture<MessageValue> toHost = appSide.invokeMethod("initial");
  QFuture<MessageValue> toApp = hostSide.invokeMethod("file", "/tmp/a.pdf");
  ASSERT_TRUE(QTest::qWaitFor([&] { return toHost.isFinished() && toApp.isFinished(); }, 3000));
  EXPECT_EQ(toHost.result(), MessageValue("host got initial"));
  EXPECT_EQ(toApp.result(), MessageValue("app got file"));
}
