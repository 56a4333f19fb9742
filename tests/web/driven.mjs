// A tab the test drives. The page takes its command line, script and settings from its address
// only when a driver marked it before the page's own scripts ran: a link alone cannot run a
// script in a player's game or point its Twitter flow at another server.
export async function drivenPage(browser) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => { window.zandoroDriven = true; });
  return page;
}
