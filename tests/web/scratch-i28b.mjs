import { phoneBrowser, phonePage, pageCopy, site, firstFrame, sleep, landscape, output, scriptUrl } from "./phone.mjs";
const chromium = await phoneBrowser();
const s = await site(pageCopy());
const { page, problems } = await phonePage(chromium.browser, "about:blank", landscape);
await page.evaluateOnNewDocument(() => {
    window.prompted = 0;
    window.addEventListener("load", () => {
      const event = new Event("beforeinstallprompt", { cancelable: true });
      event.prompt = () => { window.prompted++; return Promise.resolve(); };
      event.userChoice = Promise.resolve({ outcome: "accepted", platform: "web" });
      window.dispatchEvent(event);
    });
});
await page.goto(scriptUrl(s.base, "wait 0.5\nclick StartScreen/PlayButton\nwait-active RestartScreen 120\nprint RestartScreen\nwait 60\n"));
await firstFrame(page);
await output(page, "RestartScreen active=1", 120000);
await sleep(1000);
console.log(await page.evaluate(() => JSON.stringify({offer: window.zandoro.installOffer, playing: window.zandoro.playing, hidden: document.getElementById("install-offer").hidden, f: typeof Module.offerInstallation, ls: localStorage.getItem("zandoro-install-offered")})));
await page.screenshot({ path: "/tmp/i28shot/offer.png" });
await page.close(); await s.close(); await chromium.close();
