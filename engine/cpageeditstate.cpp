#include "engine/cpageeditstate.h"

#include "engine/enginelogging.h"

#include <QAction>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>
#include <optional>

namespace {

// How long the user's keys may wait for a page that is busy with a script of its own. A page that cannot
// answer in this time could not carry out the command either; the key is then dropped rather than held.
constexpr int kAnswerTimeoutMs = 1000;

enum EAnswer { kCanCopy = 1, kCanCut = 2, kCanPaste = 4, kFrameOutOfReach = -1 };

// Follows the focus down through frames of the same origin and open shadow trees to the element that has it,
// then reads the selection there. A frame of another origin cannot be looked into from here.
const char kEditStateScript[] = R"((() => {
  let root = document;
  let focused = root.activeElement;
  for (;;) {
    if (focused && (focused.localName === 'iframe' || focused.localName === 'frame')) {
      let inner = null;
      try { inner = focused.contentDocument; } catch (e) { }
      if (!inner)
        return -1;
      root = inner;
    } else if (focused && focused.shadowRoot && focused.shadowRoot.activeElement) {
      root = focused.shadowRoot;
    } else {
      break;
    }
    focused = root.activeElement;
  }
  const selection = root.getSelection ? root.getSelection() : document.getSelection();
  const textTypes = ['text', 'search', 'url', 'tel', 'email', 'password', 'number'];
  const textControl = !!focused
      && (focused.localName === 'textarea' || (focused.localName === 'input' && textTypes.includes(focused.type)));
  let editable = false;
  if (textControl) {
    editable = !focused.readOnly && !focused.disabled;
  } else if (selection && selection.rangeCount) {
    const node = selection.focusNode;
    const element = node && (node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement);
    editable = !!element && element.isContentEditable;
  }
  const selected = !!selection && selection.type === 'Range' && !(textControl && focused.type === 'password');
  return (selected ? 1 : 0) | (selected && editable ? 2 : 0) | (editable ? 4 : 0);
})())";

} // namespace

CPageEditState CPageEditState::Query(QWebEnginePage* pPage)
{
    if (!pPage)
        return {};
    QPointer<QWebEnginePage> pAlive(pPage);
    auto pAnswer = std::make_shared<std::optional<QVariant>>();
    QEventLoop loop;
    QPointer<QEventLoop> pLoop(&loop);
    // The answer may come after the wait has been given up, when this loop is long gone.
    pPage->runJavaScript(QString::fromLatin1(kEditStateScript), QWebEngineScript::ApplicationWorld,
        [pAnswer, pLoop](const QVariant& value) {
            *pAnswer = value;
            if (pLoop)
                pLoop->quit();
        });
    if (!pAnswer->has_value()) {
        QTimer::singleShot(kAnswerTimeoutMs, &loop, &QEventLoop::quit);
        // Keys and clicks wait, so that none of them is handled against a state that it changes.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!pAlive)
        return {};
    if (!pAnswer->has_value()) {
        qCInfo(lcEngine) << "The page did not say within" << kAnswerTimeoutMs
                         << "ms whether it can cut, copy or paste: the key is dropped";
        return {};
    }
    qCDebug(lcEngine) << "The page's answer to whether it can cut, copy or paste:" << **pAnswer;
    bool bNumber = false;
    const int nAnswer = (*pAnswer)->toInt(&bNumber);
    if (!bNumber)
        return {};
    if (nAnswer == kFrameOutOfReach)
        return FromEngineActions(pAlive);
    return FromAnswer(nAnswer);
}

CPageEditState CPageEditState::FromAnswer(int nAnswer)
{
    CPageEditState state;
    state.m_bCanCopy = nAnswer & kCanCopy;
    state.m_bCanCut = nAnswer & kCanCut;
    state.m_bCanPaste = nAnswer & kCanPaste;
    return state;
}

// Inside a frame of another origin the engine's own flags are the only word there is.
CPageEditState CPageEditState::FromEngineActions(QWebEnginePage* pPage)
{
    CPageEditState state;
    state.m_bCanCopy = pPage->action(QWebEnginePage::Copy)->isEnabled();
    state.m_bCanCut = pPage->action(QWebEnginePage::Cut)->isEnabled();
    state.m_bCanPaste = pPage->action(QWebEnginePage::Paste)->isEnabled();
    return state;
}
