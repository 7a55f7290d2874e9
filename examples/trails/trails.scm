(list
  (cons 'trailBrood
     (make-instance 'TrailBrood
        #:numWanderers 40
        #:worldSize 60
        #:evaporationRate 0.95D0
        #:experimentDuration 1000)))
