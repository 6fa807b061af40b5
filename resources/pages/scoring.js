// The movie's score, from its FSCommand calls: "correct", "incorrect",
// "attempts" and "moviename" carry the counts, "score" asks the page to show
// them. Every call is kept in vidlomarScoring.calls and the latest values in
// its fields, so that a page can show or send them.
var vidlomarScoring =
    {movieName: '', correct: 0, incorrect: 0, attempts: 0, shown: false, calls: []};

function doScoring(command, args) {
    var counts = {correct: 1, incorrect: 1, attempts: 1};
    if (!counts[command] && command != 'moviename' && command != 'score')
        return;
    vidlomarScoring.calls.push({command: String(command), args: String(args)});
    if (counts[command])
        vidlomarScoring[command] = parseInt(args, 10) || 0;
    if (command == 'moviename')
        vidlomarScoring.movieName = String(args);
    if (command == 'score')
        vidlomarShowScore();
}

// A line under the movie with the counts.
function vidlomarShowScore() {
    var box = document.getElementById('vidlomar-score');
    if (!box) {
        box = document.createElement('p');
        box.id = 'vidlomar-score';
        box.setAttribute('dir', 'auto');
        box.style.cssText = 'margin:12px 0;font-size:1.1rem;text-align:center';
        var stage = document.getElementById('vidlomar-stage');
        (stage && stage.parentNode ? stage.parentNode : document.body).appendChild(box);
    }
    vidlomarScoring.shown = true;
    box.textContent = 'Correct: ' + vidlomarScoring.correct +
        ' \u2022 Incorrect: ' + vidlomarScoring.incorrect +
        ' \u2022 Attempts: ' + vidlomarScoring.attempts;
}
