(list
  (cons 'walkBrood
     (make-instance 'WalkBrood
        #:numWalkers 50
        #:experimentDuration 20)))
