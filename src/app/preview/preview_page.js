// Added to the working page when the preview shows it: the movie's
// FSCommand calls and frame marks go to the program through the web
// channel, and the program seeks, pauses and resumes the player, which
// the page creates as "vidlomar".
(function() {
var bridge = null;
var waiting = [];
function send(name, args) {
    if (bridge)
        bridge[name].apply(bridge, args);
    else
        waiting.push([name, args]);
}
new QWebChannel(qt.webChannelTransport, function(channel) {
    bridge = channel.objects.vidlomarPreview;
    waiting.forEach(function(call) { bridge[call[0]].apply(bridge, call[1]); });
    waiting = [];
});
var player = document.getElementById('vidlomar');
var stage = document.getElementById('vidlomar-stage');
if (!player || !stage || !player.ruffle) {
    send('pageFailed', ['The page has no movie player']);
    return;
}
// The movie alone at the top of the view, without the page's title. On a
// software renderer Ruffle would cover the movie with a notice about
// hardware acceleration at the first mouseover.
var look = document.createElement('style');
look.textContent =
    'h1 { display: none; } main { padding: 0 !important; align-items: flex-start !important; } ' +
    '#vidlomar-stage { box-shadow: none !important; }';
document.head.appendChild(look);
var notice = document.createElement('style');
notice.textContent = '#hardware-acceleration-modal { display: none !important; }';
player.shadowRoot.appendChild(notice);

// What the program last asked of the player. Ruffle's own play button
// (shown while suspended) and its context menu's "Play" start the movie
// again without the program: the next frame mark tells it so.
var state = 'playing';
var stopFrame = 0;
var stopShown = false;
var checking = false;
function marked(frame) {
    if (state === 'suspended' && !checking) {
        // Asked after the frame: the player tells nothing while it runs
        // one, and a mark of a frame run just before the suspension comes
        // after it.
        checking = true;
        setTimeout(function() {
            checking = false;
            if (state === 'suspended' && player.ruffle().isPlaying) {
                state = 'playing';
                send('playStarted', []);
            }
        }, 0);
    } else if (state === 'stopped') {
        // The movie reports its first frame, then the frame it stopped at.
        if (!stopShown)
            stopShown = frame === stopFrame;
        else if (frame !== stopFrame) {
            state = 'playing';
            send('playStarted', []);
        }
    }
    send('frameShown', [frame]);
}
player.onFSCommand = function(command, args) {
    if (command === 'vidlomar_frame')
        marked(parseInt(args, 10) || 0);
    else
        send('fsCommand', [String(command), String(args)]);
    return true;
};
var options = {
    url: stage.dataset.movie,
    allowScriptAccess: true,
    autoplay: 'on',
    splashScreen: false,
    unmuteOverlay: 'hidden',
    letterbox: 'on',
    warnOnUnsupportedContent: false,
    showSwfDownload: false
};
window.vidlomarPreview = {
    // A fresh start of the movie, which its first frame turns into a jump.
    seek: function(frame, play) {
        state = play ? 'playing' : 'stopped';
        stopFrame = frame;
        stopShown = false;
        var config = Object.assign(
            {}, options,
            {parameters: {vidlomar_seek: String(frame), vidlomar_play: play ? '1' : '0'}});
        player.ruffle().load(config).catch(function(
            error) { send('pageFailed', [String(error)]); });
    },
    suspend: function() {
        state = 'suspended';
        player.ruffle().suspend();
    },
    resume: function() {
        state = 'playing';
        player.ruffle().resume();
    }
};
send('pageReady', []);
})();
