// Waits for the page's first drawn frame without touching the page. Puppeteer runs its page
// functions as if the user had acted (userGesture), and a page that has been acted on opens its
// sound device at once: polling through it would time a start no visitor has. A plain DevTools
// evaluation leaves the page's user activation alone.
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export async function untouchedFirstFrame(page, timeout = 30000) {
  const cdp = await page.target().createCDPSession();
  try {
    const until = Date.now() + timeout;
    for (;;) {
      const { result } = await cdp.send("Runtime.evaluate", {
        expression: "window.zandoro && window.zandoro.firstFrameMs > 0 ? window.zandoro.firstFrameMs : 0",
        returnByValue: true,
      }).catch(() => ({ result: { value: 0 } }));  // between two documents of a navigation
      if (result.value > 0) return result.value;
      if (Date.now() > until) throw new Error(`no first frame within ${timeout} ms`);
      await sleep(20);
    }
  } finally {
    await cdp.detach().catch(() => {});
  }
}

// Whether the page has been acted on (so that a figure can say it was not).
export async function userActivated(page) {
  const cdp = await page.target().createCDPSession();
  try {
    const { result } = await cdp.send("Runtime.evaluate", {
      expression: "navigator.userActivation ? navigator.userActivation.hasBeenActive : false", returnByValue: true });
    return result.value;
  } finally {
    await cdp.detach().catch(() => {});
  }
}
