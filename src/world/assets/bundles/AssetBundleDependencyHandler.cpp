/*
 * Keeps a table of published bundles by name and opens them from it. Manifests fill the table,
 * either a whole directory's or a single bundle's text manifest. LoadDependencies then walks a
 * name's dependencies in order and gets each bundle through DownloadCachedBundle, which lets
 * concurrent callers share one download. The table, the marks of running downloads and the cancel
 * source sit in one shared State, which the static functions use without a component. OnCreate
 * renews the cancel source; OnDestroy cancels it and closes what the table holds. A name must be
 * in the table before its dependencies can be opened.
 */
#include "world/assets/bundles/AssetBundleDependencyHandler.h"

#include <algorithm>
#include <set>

#include "foundation/api/ApiV2.h"
#include "foundation/core/DebugFlag.h"
#include "foundation/core/diagnostics/SystemProfiler.h"
#include "foundation/core/network/Web.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/rendering/materials/MaterialHelper.h"
#include "platform/base/Text.h"
#include "platform/bundles/Directory.h"
#include "platform/bundles/Download.h"
#include "world/assets/bundles/BundleScene.h"

namespace atrium::assets {

using bundles::Bundle;
using core::Web;
using model::AppConfig;
using Handler = AssetBundleDependencyHandler;

namespace {

constexpr float kSteadyFps = 20;
constexpr double kLongestWaitSeconds = 5, kRetrySeconds = 0.25, kDownloadTimeoutSeconds = 1800;
constexpr int kAttempts = 5;
/// Before the start-up load looks at the frame rate; and before an opened scene's materials are mended, so that
/// what its first frames made is mended too.
constexpr double kStartUpDelaySeconds = 0.1, kSceneSettleSeconds = 0.5;
/// Its many bundles are taken on trust, to spare a request for each.
constexpr std::string_view kUncheckedKit = "vozidovadov_icon_kit";

struct State {
    std::map<std::string, AssetBundleInfoObject> dependencyCache;
    /// The hashes being downloaded.
    std::set<std::string> loadingBundles;
    bool startUpLoadDone = false;
    CancelSource cancellation;
};

std::map<std::string, AssetBundleInfoObject>& Known() {
    return Slot<State>().dependencyCache;
}

// Take it once, at the start of a load, and keep it. OnCreate puts in a new source, so a token
// asked for later in the same load would not know of an earlier cancellation.
CancelToken Token() {
    return Slot<State>().cancellation.Token();
}

bundles::BundleCache Cache() {
    return {AppConfig::Instance().dependencyCacheDirectory, AppConfig::Instance().AssetDependencyDays()};
}

// Reads the hash and the dependencies out of a text manifest by its lines, after dropping list
// dashes and double spaces. Gives nothing when the hash is missing or malformed, or when a
// dependency is not in the table yet; so the manifests of the dependencies have to be read first.
std::optional<AssetBundleInfoObject> ParseManifestFile(const std::string& bundleUrl, const std::string& text) {
    std::vector<std::string> lines = Split(Replace(Replace(text, "- ", ""), "  ", ""), "\n");
    auto hash = std::ranges::find(lines, "AssetFileHash:");
    // The hash stands two lines below its heading, so the heading and two more lines must be
    // there. A heading that is not found gives a distance of 0 and ends here too.
    if (lines.end() - hash < 3) return {};
    AssetBundleInfoObject info{bundles::StemOf(bundleUrl), Trim(Replace(hash[2], "Hash: ", "")), bundleUrl};
    if (!bundles::IsHash(info.Hash)) return {};

    auto list = std::ranges::find(lines, "Dependencies:");
    // Stops before the last piece, which is empty when the text ends in a newline. With
    // "Dependencies:", "a", "b", "" the distances to the end are 4, 3 and 2: a and b are read,
    // then the loop ends. A heading with anything after the colon does not match, and leaves the
    // list empty.
    for (auto line = list; list != lines.begin() && lines.end() - line > 2;) {
        const std::string& name = info.Dependencies.emplace_back(bundles::StemOf(*++line));
        if (Known().contains(name)) continue;
        Log::Error("Did not find required dependency in cache: {}", name);
        return {};
    }
    return info;
}

/// Each once, and after what it depends on.
std::vector<std::string> DependenciesOf(const std::string& name) {
    // Built anew from the whole table on each call, so bundles entered since the last call take
    // part in the ordering.
    bundles::Directory directory;
    for (const auto& [known, info] : Known()) directory.bundles.push_back({known, info.Hash, info.Dependencies});
    return directory.AllDependencies(name);
}

// Fetches one bundle to the cache file named by its hash, and reports the progress once a frame
// while the request runs. Gives null on failure, after logging it.
Task<Ref<Bundle>> Download(AssetBundleInfoObject info, Action<float> onProgress, CancelToken token) {
    const Path file = Cache().FileOf(info.Hash);
    // Asked before the request starts, since afterwards the file may exist in either case. It
    // decides whether a success is logged as a download.
    const bool isNew = !std::filesystem::exists(file);
    if (isNew) Log::Info("Downloading new bundle version {}", info.Hash);
    auto progress = std::make_shared<net::Progress>();
    const double start = Time::Real();
    Task<bundles::Download> request = bundles::DownloadBundle({.url = info.Url,
                                                               .timeoutSeconds = kDownloadTimeoutSeconds,
                                                               .downloadTo = file,
                                                               .progress = progress,
                                                               .token = token});
    while (request.IsRunning()) {
        onProgress(progress->Fraction());
        co_await NextFrame();
    }

    bundles::Download download = request.Result();
    // The floor of a millisecond keeps the division below from dividing by zero. 10485760 bytes in
    // 2 seconds give a speed of 5.0.
    const double seconds = std::max(Time::Real() - start, 1e-3),
                 speed = double(progress->received) / (1 << 20) / seconds;
    if (!download.bundle) {
        Log::Error("Unable to download bundle: speed:{:.1f}Mb/s \t time:{:.2f}s \t error:{} \t responseCode:{}{}",
                   speed, seconds, download.error, download.status, core::IsDebug() ? "\n" + info.Url : "");
    } else if (isNew) {
        std::string cdn = download.headers.Get("X-Cache");
        Log::Info("Downloaded bundle {}: CDN:{} speed:{:.1f}Mb/s", info.Url, cdn.empty() ? "NO_CDN" : cdn, speed);
    }
    co_return download.bundle;
}

/// Downloads a bundle for all who wait for it, with its hash marked as being downloaded meanwhile. It is the cache's:
/// one who stops waiting leaves it running, or the mark would stay and the others would wait for it for ever.
Task<Ref<Bundle>> DownloadShared(std::string name, AssetBundleInfoObject info, Action<float> onProgress,
                                 CancelToken token) {
    Slot<State>().loadingBundles.insert(info.Hash);
    Task<Ref<Bundle>> download = Download(info, std::move(onProgress), token);
    // Waits without the token, so that the mark is also taken away after a cancellation.
    co_await Until([&] { return download.IsDone(); });
    // Nothing suspends between here and the storing of the bundle below, so one who waited for the
    // mark to go finds the bundle in the table. Keep it so, or waiters would start a second
    // download.
    Slot<State>().loadingBundles.erase(info.Hash);
    if (token.IsCancelled()) Log::Error("download aborted");
    token.ThrowIfCancelled();
    Ref<Bundle> bundle = download.Result();
    // The check keeps operator[] from entering an empty record for a name that is not in the
    // table.
    if (Known().contains(name)) Known()[name].AssetBundle = bundle;
    co_return bundle;
}

// Gives the open bundle of a name, from the table, from the bundles already open under that name,
// or by a download, in that order. Null for an unknown name or a failed download.
Task<Ref<Bundle>> DownloadCachedBundle(std::string name, Action<float> onProgress, CancelToken token) {
    if (!Known().contains(name)) co_return nullptr;
    AssetBundleInfoObject info = Known()[name];
    const std::set<std::string>& loading = Slot<State>().loadingBundles;
    // Another caller may be downloading the same hash. Its result is looked up only after this
    // wait.
    co_await Until([&] { return !loading.contains(info.Hash); }, token);
    Ref<Bundle> bundle = Known()[name].AssetBundle ? Known()[name].AssetBundle : Bundle::Find(name);
    if (!bundle) {
        Task<Ref<Bundle>> download = DownloadShared(name, info, std::move(onProgress), token);
        // The download has to run on when this caller is cancelled, because it must clear its own
        // mark.
        download.Detach();
        bundle = co_await std::move(download);
    }
    co_return Known()[name].AssetBundle = bundle;
}

}  // namespace

void Handler::OnCreate() {
    // The source that OnDestroy cancelled stays cancelled; without a new one, later loads would
    // end at their first check.
    Slot<State>().cancellation = {};
    Cache().Expire();
}

void Handler::OnDestroy() {
    State& state = Slot<State>();
    // Cancelled before the table is emptied, so that loads under way stop at their next check and
    // do not fill it again. The download marks are left alone: each download takes away its own.
    state.cancellation.Cancel();
    state.startUpLoadDone = false;
    for (const auto& [name, info] : std::exchange(state.dependencyCache, {})) {
        if (info.AssetBundle) info.AssetBundle->Close(true);
    }
}

bool Handler::StartUpLoadDone() {
    return Slot<State>().startUpLoadDone;
}

// Waits for a calm moment, then reads each content directory that the back end names. The done
// flag is set even if the list or some manifests could not be had, so those who wait for it are
// not held up by a failure.
Task<> Handler::_startUpLoad() {
    co_await Seconds(kStartUpDelaySeconds);
    const double deadline = Time::Real() + kLongestWaitSeconds;
    // Goes on once the frame rate reaches 20 and the back end is there, or after 5 seconds at the
    // latest.
    co_await Until([deadline] {
        return (core::SystemProfiler::Fps() >= kSteadyFps && api::ApiV2::Current()) || Time::Real() >= deadline;
    });
    std::optional<std::vector<std::string>> directories;
    try {
        if (api::ApiV2::Current()) directories = co_await api::Gateway().GetThreedDependencies();
    } catch (const std::exception& error) {
        Log::Warning("{}", error.what());
    }
    if (!directories) Log::Warning("The list of content directories is missing");

    for (const std::string& directory : directories.value_or(std::vector<std::string>())) {
        // Up to five tries with a quarter of a second after each failure, so a directory that
        // keeps failing costs 1.25 seconds besides its requests.
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            if (co_await LoadManifest(AppConfig::StorageUrl() + "/" + directory)) break;
            co_await Seconds(kRetrySeconds);
        }
    }
    Log::Info("Symbol database initialized");
    Slot<State>().startUpLoadDone = true;
}

Task<bool> Handler::LoadManifest(std::string contentBaseUrl) {
    // The manifest is named after the platform and lies in the platform's folder: for iOS it is
    // contentBaseUrl/iOS/iOS, with the bundles beside it.
    const std::string platform = BundleBase::GetPlatform(), folder = contentBaseUrl + "/" + platform,
                      url = folder + "/" + platform;
    const CancelToken token = Token();
    // A directory without content for this platform ends here, without an error in the log.
    if (!co_await Web::FileExists(url, {.token = token})) co_return false;
    net::Response response = co_await net::Send({.url = url, .token = token});
    token.ThrowIfCancelled();
    if (response.status != 200) {
        Log::Error("Bundle dependencies failed: {}/{}\n{}: {}", contentBaseUrl, platform, response.status,
                   response.Error());
        co_return false;
    }

    bundles::Directory directory;
    try {
        directory = bundles::Directory::Unpack(AsBytes(response.body));
    } catch (const bundles::FormatError& error) {
        Log::Error("Bundle dependencies failed: {} at file: {}\n{}: {}", contentBaseUrl, url, response.status,
                   error.what());
        co_return false;
    }
    for (const auto& [name, hash, dependencies] : directory.bundles) {
        if (Known().contains(name)) continue;
        const std::string address = folder + "/" + name;
        const bool exists = Contains(name, kUncheckedKit) || co_await Web::FileExists(address);
        // Checked after each request and before the table is touched, so a load that outlives
        // OnDestroy adds nothing to the emptied table.
        token.ThrowIfCancelled();
        // Another load may have entered the name during the request; try_emplace then keeps the
        // earlier record, with its open bundle. A bundle whose file is missing is left out, yet
        // the manifest still counts as read.
        if (exists) Known().try_emplace(name, name, hash, address, directory.AllDependencies(name));
    }
    co_return true;
}

Task<bool> Handler::LoadBundleManifest(std::string bundleUrl, Action<float> onDownloadProgress) {
    const CancelToken token = Token();
    // For "a/b.assetbundle" these are "a/b.manifest" and then "a/b.assetbundle.manifest". The
    // first that exists decides: if it can't be parsed, the second is not tried.
    for (const std::string& url : {Replace(bundleUrl, ".assetbundle", "") + ".manifest", bundleUrl + ".manifest"}) {
        if (!co_await Web::FileExists(url)) continue;
        std::optional<std::string> text = co_await Web::GetContent(url, {.token = token});
        token.ThrowIfCancelled();
        std::optional<AssetBundleInfoObject> info = ParseManifestFile(bundleUrl, text.value_or(""));
        if (!info) co_return false;
        Known().try_emplace(info->Name, *info);
        co_await LoadDependencies(info->Name, {.loadSelf = true, .onDownloadProgress = onDownloadProgress});
        co_return true;
    }
    Log::Error("Did not find manifest file for {}", bundleUrl);
    co_return false;
}

// Opens the dependencies one after another, and the bundle itself last if asked. It stops at the
// first that fails and calls onError; those opened before it stay open. An unknown name gives
// false without onError.
Task<bool> Handler::LoadDependencies(std::string bundleName, Opening opening) {
    const std::string own = CleanName(bundleName);
    if (!Known().contains(own)) co_return false;
    std::vector<std::string> names = DependenciesOf(own);
    if (opening.loadSelf) names.push_back(own);

    const CancelToken token = Token();
    for (const std::string& name : names) {
        Ref<Bundle> bundle = co_await DownloadCachedBundle(name, opening.onDownloadProgress, token);
        if (!bundle) {
            opening.onError();
            co_return false;
        }
        if (!opening.loadScenesAdditive || !bundle->HoldsScenes()) continue;
        // Only the first scene of a bundle is opened.
        auto load = bundle->LoadScene(bundle->ScenePaths().front(), scene::LoadMode::Additive);
        Ref<scene::Scene> loaded = co_await ClaimScene(load, token);
        if (!loaded) continue;
        co_await Seconds(kSceneSettleSeconds, token);
        // Asked again, because the scene may have been unloaded during the wait.
        if (loaded) rendering::MaterialHelper::FixMissingMaterials(*loaded);
    }
    co_return true;
}

// Turns "chair_iOS.assetbundle" into "chair". The endings are taken out wherever they stand in the
// name, and case matters, hence the two spellings of the first.
std::string Handler::CleanName(std::string name) {
    name = Replace(Replace(name, ".assetBundle", ""), ".assetbundle", "");
    for (std::string platform : {"StandaloneWindows64", "VisionOS", "StandaloneOSX", "iOS", "Android"})
        name = Replace(Replace(name, "." + platform, ""), "_" + platform, "");
    return name;
}

}  // namespace atrium::assets
