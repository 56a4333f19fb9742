// The publisher's settings of this page, read when the game starts (the same names as the
// desktop's environment variables). Change them here, then run
// `node scripts/stamp-web-page.mjs DIR` so that installed copies take the new file.
//
// Twitter: a page cannot call Twitter's API itself (it allows no other site's pages), so without
// an API address the Twitter dialog opens Twitter's share page with the text. To let players
// authorise the game and post from the dialog, run a relay that forwards to the API and answers
// with cross-origin headers for this page's address, and name it here with the game's keys.
window.zandoroSettings = {
  // ZANDORO_TWITTER_API: "https://relay.example.org",
  // ZANDORO_TWITTER_CONSUMER_KEY: "",
  // ZANDORO_TWITTER_CONSUMER_SECRET: "",
  // ZANDORO_DOWNLOAD_LINK: "https://zandoro.example.org/",
  // The world table: the address of a zandoro-server that lists this page's address with
  // --origin. Players are asked before anything is sent.
  // ZANDORO_LEADERBOARD: "https://table.example.org",
};
