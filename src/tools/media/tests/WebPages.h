/*
 * Gives tests a browser without a real engine behind it. Loading, following a link and going back
 * each run as a task kept in the page, which waits for frames, then changes the address and raises
 * the page's slots. Most other calls are noted in public fields or ignored, and a test reaches the
 * live pages through the browser's list to read those notes or to paint.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/base/Slot.h"
#include "platform/browser/Browser.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Node.h"

namespace atrium::test {

/// A browser whose pages do what they are told a frame later and note it: each load lands, with its address change
/// and its end, unless the address is refused. Their pictures are plain colours that a test paints.
class WebPages final : public browser::IBrowser {
public:
    class Page final : public browser::IWebPage, public Object {
    public:
        // Enters the page in the browser's list, which does not own it. The destructor takes it
        // out again, so the browser has to outlive its pages.
        Page(WebPages& browser, int width, int height) : _browser(browser), _width(width), _height(height) {
            _browser.pages.push_back(this);
        }
        ~Page() override { std::erase(_browser.pages, this); }

        void Load(std::string address) override { _loading = _load(std::move(address)); }
        // The markup is dropped: the base address is loaded, noted in loads and refused like any
        // other.
        void LoadHtml(std::string, std::string baseAddress) override { Load(std::move(baseAddress)); }
        void Reload() override { ++reloads; }
        void StopLoading() override { ++stops; }
        void GoBack() override {
            // The pop comes first, so history.back() is the page before: {a, b} loses b, arrives
            // at a and stays {a}. Passing false keeps a from being added twice. With a single
            // entry nothing happens, as about:blank is not put into the history at the start.
            if (history.size() > 1) history.pop_back(), _loading = _arrive(history.back(), false);
        }
        void GoForward() override {}
        Task<bool> CanGoBack() override { co_return history.size() > 1; }
        Task<bool> CanGoForward() override { co_return false; }
        const std::string& Address() const override { return _address; }
        Task<Value> RunScript(std::string script) override {
            scripts.push_back(std::move(script));
            co_return Value();
        }
        void AddScriptForEachLoad(std::string script) override { scriptsForEachLoad.push_back(std::move(script)); }
        void PostMessage(std::string) override {}
        // Only the numbers change; the picture keeps its old size until the next Paint.
        void Resize(int width, int height) override { _width = width, _height = height; }
        int Width() const override { return _width; }
        int Height() const override { return _height; }
        void SetRendering(bool on) override { isRendering = on; }
        void SetTransparent(bool) override {}
        const std::shared_ptr<graphics::Texture>& Picture() const override { return _picture; }
        void Pointer(const browser::PointerEvent& event) override { pointers.push_back(event); }
        void Touch(const std::vector<std::pair<int, int>>&) override {}
        void Key(const browser::KeyEvent& event) override {
            if (event.isDown) keys.push_back(event.key);
        }
        void SetFocus(bool) override {}

        /// A new frame of one colour, at the page's size.
        void Paint(Color color) {
            // The picture is replaced before OnFrame, so listeners that read Picture() get the new
            // one.
            _picture = std::make_shared<graphics::Texture>(graphics::Image::Filled(_width, _height, color), false);
            OnFrame();
        }
        /// Navigates by itself, as after a click on a link.
        void Follow(std::string address) { _loading = _arrive(std::move(address), true); }

        std::vector<std::string> loads, history, scripts, scriptsForEachLoad, keys;
        std::vector<browser::PointerEvent> pointers;
        int reloads = 0, stops = 0;
        bool isRendering = true;

    private:
        // The address is noted before it is judged, so loads holds refused ones too; those leave
        // history and Address() as they were. An accepted address waits for two frames, one here
        // and one in _arrive.
        Task<> _load(std::string address) {
            loads.push_back(address);
            co_await NextFrame();
            if (!browser::CanLoad(address)) co_return OnLoadFailed(address, "refused");
            co_await _arrive(std::move(address), true);
        }
        // Takes the address by value because the task goes on after the call, while GoBack passes
        // an element of history that may move. _address is set before the slots are raised, so
        // listeners read the new one.
        Task<> _arrive(std::string address, bool remember) {
            co_await NextFrame();
            if (remember) history.push_back(address);
            _address = address;
            OnAddressChanged(_address);
            OnLoaded(_address);
        }

        WebPages& _browser;
        int _width, _height;
        std::string _address = "about:blank";
        std::shared_ptr<graphics::Texture> _picture = graphics::Texture::Black();
        Task<> _loading;
    };

    std::unique_ptr<browser::IWebPage> CreatePage(int width, int height) override {
        ++created;
        return std::make_unique<Page>(*this, width, height);
    }
    void SetUserAgent(std::string) override {}
    void SetStorageEnabled(bool) override {}
    void SetIgnoreCertificateErrors(bool) override {}
    void SetHeaders(std::string, std::vector<std::pair<std::string, std::string>>) override {}
    void SetRemoteDebugging(bool) override {}
    Task<> ClearAllData() override { co_return; }

    /// The pages that exist, oldest first.
    std::vector<Page*> pages;
    // Counts the pages ever made and does not fall when one is destroyed, unlike the size of
    // pages.
    int created = 0;
};

}  // namespace atrium::test
